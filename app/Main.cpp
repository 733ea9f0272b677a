// The updater's entry point; everything else lives in the updater_core library.
#include "app/Application.h"

START_JUCE_APPLICATION(Application)
