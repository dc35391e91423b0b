#pragma once
// What every start of the back office does once, whoever logs in, while its splash is up (the
// program's entry hands it to the splash; the benchmark of the login runs it after painting the
// splash): the look before the login, the login dialog made, the current month's stock rows and the
// first panel's pictures. Each step is one the main window or the login takes again later, so a step
// that fails here is only left to it (and reported there).
void PrepareBackOfficeStart();
