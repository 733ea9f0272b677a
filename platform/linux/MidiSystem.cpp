#include "platform/MidiSystem.h"

#include <alsa/asoundlib.h>

namespace platform
{

namespace
{
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void quietenMidiSystem()
{
    snd_lib_error_set_handler(&ignoreAlsaError);
}

} // namespace platform
