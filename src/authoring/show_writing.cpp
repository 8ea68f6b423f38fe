#include "authoring/show_writing.h"

#include "authoring/dialog_files.h"
#include "authoring/players_text.h"
#include "authoring/refuse.h"
#include "authoring/show_files.h"
#include "authoring/show_staging.h"
#include "authoring/slide_batch.h"
#include "authoring/text_case.h"
#include "base/utf8_path.h"
#include "data/data_folder.h"
#include "data/ini_file.h"
#include "data/integer_text.h"
#include "data/show_settings_layout.h"
#include "data/slide_descriptor.h"
#include "imaging/bmp_file.h"
#include "imaging/jpeg_convert.h"

#include <algorithm>

namespace ssaver {

std::string windowsPathFor(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

MadeShow writeShow(const ShowOptions& options, const ShowContent& content, const PictureProgress& progress) {
    std::string musicName;
    std::string musicBytes;
    if (!options.musicFile.empty()) {
        musicBytes = readOrRefuse(options.musicFile);
        musicName = utf8Of(pathFromUtf8(options.musicFile).filename());
        if (isShowFileName(musicName)) refuse(options.musicFile + ": a music file may not be named like a show file");
    }

    MadeShow made;
    made.windowsPath = dataFolderWindowsPath(options);
    // The screen saver reads its ini and its data files as 8-bit text in its
    // PC's code page; every text of ours is UTF-8.
    const auto forPlayers = [&](const std::string& text, const std::string& what) {
        return textForPlayers(text, what, options.codePage);
    };
    const std::string iniPath = dataFolderPathForPlayers(options);
    made.iniFileName = iniFileNameFor(exeBaseNameFromModulePath(options.exeName));
    made.iniText = std::string("[") + kIniSection + "]\r\n" + kIniKeyPath + "=" + iniPath + "\r\n";
    std::vector<std::string> settings = showSettingsLines(options);
    for (std::size_t line = 0; line < settings.size(); ++line)
        settings[line] = forPlayers(settings[line], std::string(kShowSettingsFile) + " line " +
                                                        std::to_string(line + 1) + " '" + settings[line] + "'");
    // The music keeps its name, which its slide's descriptor holds.
    const std::string musicLine = forPlayers(musicName, "the music's name " + musicName);

    PictureOptions pictureOptions;
    pictureOptions.fitWidth = options.fitTo.width;
    pictureOptions.fitHeight = options.fitTo.height;
    pictureOptions.quality = options.quality;
    pictureOptions.background = packColor(options.background.red, options.background.green, options.background.blue);

    checkDataFolder(options);
    StagingFolder staging(options.dataFolder, ".making");
    // Staged under the picture's number: which slide it becomes is known only
    // once the pictures before it are made or passed over.
    const auto stagedFile = [&](int index, const char* extension) {
        return staging.file("picture" + std::to_string(index) + extension);
    };
    std::vector<std::string> pictures;
    for (const FolderPicture& picture : content.pictures) pictures.push_back(picture.path);
    const int pictureCount = static_cast<int>(pictures.size());
    std::vector<std::pair<std::string, std::string>> slideFiles;  // staged, final name
    makeSlidesInOrder(
        pictures, pictureOptions, stagedFile,
        [&](int index) {
            if (progress) progress(index, pictureCount, pictures[static_cast<std::size_t>(index)]);
        },
        [&](int index, const SlideOutcome& outcome) {
            const FolderPicture& picture = content.pictures[static_cast<std::size_t>(index)];
            if (!outcome.made) {
                if (!content.passOverUnreadable) refuse(picture.path + ": " + outcome.reason);
                made.unreadable.push_back({picture.path, outcome.reason});
                return;
            }
            const std::string number = slideNumberText(static_cast<int>(slideFiles.size()) + 1);
            slideFiles.emplace_back(stagedFile(index, outcome.extension), slideFileName(number, outcome.extension));
            made.dataBytes += outcome.bytes;
            auto folder = std::find_if(made.slidesPerFolder.begin(), made.slidesPerFolder.end(),
                                       [&](const FolderSlideCount& seen) { return seen.folder == picture.folder; });
            if (folder == made.slidesPerFolder.end())
                folder = made.slidesPerFolder.insert(folder, {picture.folder, 0});
            ++folder->slides;
        },
        content.checkedDigests);
    if (progress) progress(pictureCount, pictureCount, "");
    const int slideCount = static_cast<int>(slideFiles.size());
    made.slideCount = slideCount;
    if (slideCount == 0 && !made.unreadable.empty())
        refuse(options.pictureFolder + ": none of its pictures could be read (" + made.unreadable.front().path + ": " +
               made.unreadable.front().reason + ")");
    if (slideCount == 0) refuse("a show needs at least one slide");
    if (content.checkSlideCount) content.checkSlideCount(slideCount);

    // Every file of the new show is made in the staging folder under its own name.
    std::vector<std::string> names;
    const auto staged = [&](const std::string& name) {
        for (const std::string& taken : names)
            if (lowered(taken) == lowered(name)) refuse(name + ": the show holds two files of this name");
        names.push_back(name);
        return staging.file(name);
    };
    writeLinesOrRefuse(staged(kShowSettingsFile), settings);
    for (const std::string& line : settings) made.dataBytes += line.size() + 2;
    for (int index = 0; index < slideCount; ++index) {
        const std::string number = slideNumberText(index + 1);
        const auto& [stagedPath, slideFile] = slideFiles[static_cast<std::size_t>(index)];
        moveOrRefuse(stagedPath, staged(slideFile));
        made.slideFiles.push_back(slideFile);
        const SlideValues& values = content.values.at(static_cast<std::size_t>(index));
        const std::vector<std::string> lines = slideDescriptorLines(values, musicLine);
        writeLinesOrRefuse(staged(slideFileName(number, ".dat")), lines);
        for (const std::string& line : lines) made.dataBytes += line.size() + 2;
    }
    if (!musicName.empty()) {
        writeFileOrRefuse(staged(musicName), musicBytes);
        made.dataBytes += musicBytes.size();
    }
    std::vector<ShowFile> files = content.files;
    if (content.previewFromFirstSlide &&
        std::none_of(files.begin(), files.end(), [](const ShowFile& file) { return file.name == kPreviewPictureFile; })) {
        const std::string first = staging.file(slideFiles.front().second);  // moved to its slide name
        const bool bitmap = lowered(first).ends_with(".bmp");
        try {
            files.push_back({kPreviewPictureFile, previewPictureFrom(bitmap ? readBmpFile(first) : readJpegFile(first),
                                                                     options.background)});
        } catch (const AppError& error) {
            refuse(std::string("the preview picture from slide 1: ") + error.what());
        }
    }
    for (const ShowFile& file : files) {
        writeFileOrRefuse(staged(file.name), file.bytes);
        made.dataBytes += file.bytes.size();
    }

    std::vector<std::string> oldShowFiles = names;
    oldShowFiles.insert(oldShowFiles.end(), content.oldShowFiles.begin(), content.oldShowFiles.end());
    replaceShow(options, staging, names, oldShowFiles, content.retiredFolder);
    if (!options.iniPath.empty()) writeFileOrRefuse(options.iniPath, made.iniText);
    return made;
}

}  // namespace ssaver
