#pragma once
// The full text of `mofutama --help`.
const char* helpText();
