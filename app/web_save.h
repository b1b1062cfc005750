#pragma once
// The page's save controls in the browser build (web/save_controls.js): the
// save out as a document, a document in, sound on and off.
#include <string>

// An import the page accepted is kept in the save folder and takes effect
// at the next start, before the game reads its save: the running game holds
// its save in memory and would write it back over an import made under it.
// The web front calls this first thing.
void applyPendingImport(const std::string& dataDir);
