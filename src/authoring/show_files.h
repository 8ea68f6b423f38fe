#pragma once
// The files of a data folder as the maker writes them: the lines of
// "Data.dat" and of each slide's descriptor, and the writes that refuse with
// the file's name. Which files are a show's is decided here too, so that
// replacing a show and checking one agree.
#include "authoring/show_options.h"

#include <string>
#include <vector>

namespace ssaver {

// "Data.dat", "ImageNNN.dat", ".jpg" or ".bmp": the files a show of ours consists of.
bool isShowFileName(const std::string& name);

// "Data.dat"'s lines for the options' show-wide values.
std::vector<std::string> showSettingsLines(const ShowOptions& options);

// A slide's descriptor lines; the music is named only on the slide that starts it.
std::vector<std::string> slideDescriptorLines(const SlideValues& values, const std::string& musicName);

// A text that goes on one line of a positional file: a line end or a Ctrl+Z
// would cut it and shift every later line. Refuses "<what> must be a single
// line of text".
void checkOneLine(const std::string& what, const std::string& text);

std::string readOrRefuse(const std::string& path);
void writeFileOrRefuse(const std::string& path, const std::string& bytes);
// Each line ended with CR LF, as the show reads them.
void writeLinesOrRefuse(const std::string& path, const std::vector<std::string>& lines);

}  // namespace ssaver
