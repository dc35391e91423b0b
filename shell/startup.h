#pragma once
// What every start of the back office does once, whoever logs in, while its splash is up (the
// program's entry and the benchmark of the login hand it to the splash, which runs it once it is
// painted): the look before the login, the login dialog made, the current month's stock rows, the
// first panel's pictures, the fonts and drawing of the main window's first paint and the memory of
// its first showing. Each step is one the main window or the login takes again later, so a step
// that fails here is only left to it (and reported there).
void PrepareBackOfficeStart();
