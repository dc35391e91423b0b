// The test binaries' precompiled header is made with this library: it links what they link but not
// QtTest, whose per-folder macros would make the header unusable from any other folder.
