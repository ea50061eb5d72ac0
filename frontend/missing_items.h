// Items a front-end screen looks up in its layer file and does not find (a
// comic step's animation, the effect the overlay plays). The screen goes on
// without them, as its rules say; for whoever assembles the data, each one
// is named once per run on the standard error stream:
//   zandric: Data\ComicFinish.xml has no item ANI_FINISH_POSTCARD1
#pragma once

void ReportMissingItem(const char* layer_file, const char* item_name);
