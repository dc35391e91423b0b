#pragma once
// What every start of the back office does once, whoever logs in, while its splash is up (the
// program's entry and the benchmark of the login hand it to the splash, which runs it once it is
// painted): the look before the login, the login dialog made, the current month's stock rows, the
// first panel's pictures, the fonts and drawing of the main window's first paint. A step that fails here is
// left to its own place later in the start (the skin and the month's rows are taken again there, and reported
// there if they fail again).
void PrepareBackOfficeStart();
