# UPDATER_SANITIZE=address,undefined or UPDATER_SANITIZE=thread builds everything,
# JUCE included, with the sanitizers, so that reports point into whole call stacks.
set(UPDATER_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list, empty for none")

if(UPDATER_SANITIZE)
    add_compile_options(-fsanitize=${UPDATER_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${UPDATER_SANITIZE})
endif()
