# Warnings for the program's own code only; JUCE's headers come in as system headers so
# their warnings stay out of the way.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra)

option(UPDATER_WERROR "Treat warnings in the program's own code as errors" ON)
if(UPDATER_WERROR)
    target_compile_options(project_warnings INTERFACE -Werror)
endif()
