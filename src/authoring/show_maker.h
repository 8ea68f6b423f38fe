#pragma once
// The run that makes a show's data folder from a folder of pictures: "Data.dat"
// with its 51 lines, one "ImageNNN.dat" descriptor per picture, the pictures
// copied under their slide names, the music file copied in, and the ini text
// that points the screen saver at the folder. The authoring helper ssaver-make
// is a command line over this (authoring/maker_command_line.h); the tests call
// it directly. It reads the folder and hands the pictures and each slide's
// values to writeShow (authoring/show_writing.h).
//
// Every refusal is an AppError whose message says what is wrong and with which
// file or option. Nothing is written until every picture has been read and
// decoded, and an existing data folder is only replaced when asked to.
//
// A picture folder is taken as a phone or a camera leaves it: sub-folders are
// walked, and files that are no pictures and pictures that cannot be read are
// passed over and reported, unless `strict` asks for the first to refuse.
#include "authoring/show_writing.h"

namespace ssaver {

// Checks the options and makes every picture into a slide in a folder of its
// own beside the data folder, then writes the data folder (and the ini when
// iniPath is set) and moves the slides in. A refusal leaves the data folder
// as it was.
MadeShow makeShow(const ShowOptions& options, const PictureProgress& progress = {});

}  // namespace ssaver
