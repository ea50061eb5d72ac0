// Data files the game asked for and did not find. The game goes on without
// them, as each caller's rules say; for whoever assembles the data, each one
// is named once on the standard error stream. Files the game only looks for
// in case they are there (the splash logos, alpha companions) are not
// reported: their callers do not ask.
#pragma once

// Names the file (below `AppFolder`, or as given) once per run, when it does
// not exist; a file that exists but could not be read or used is not missing.
void ReportMissingDataFile(const char* path);
// Forgets which files were named (a new run in the same process).
void ResetMissingDataFiles();
