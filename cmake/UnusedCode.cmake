# Every function and every object in a section of its own, and the linker drops the
# sections that nothing the program reaches refers to. The executables link the whole
# framework library but use a small part of it: on Linux this halves the shipped program.
# On Windows it drops unused data only, about 60 kB of quillex.exe: the unwind tables
# that MinGW's compiler writes for each object file refer to every function in it, so
# the linker keeps them all.
#
# Included before JuceModules: JUCE is most of what goes, and the linker can drop only
# what was compiled into sections of its own, so the framework library is compiled with
# these flags as the program's own code is. The fuzz target links this way too: clang
# ties each function's coverage counters and its entry in libFuzzer's table of them to
# the function's section, so they go with it and libFuzzer finds the two the same length.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
