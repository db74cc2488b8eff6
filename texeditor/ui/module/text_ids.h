/*
 * Keeps each text's name, number and English wording in one X-macro, which is expanded twice
 * below: once into the TextId enumerators and once into the rows of kTextTable, so the two cannot
 * drift apart. A text is added with one X line; its name has to be a new identifier, and its
 * number should be new too, since an enum accepts two enumerators of equal value without
 * complaint. Numbers are grouped in blocks per window: 1000, 1100, 1150, 1300, 1400, 1450, 1500
 * and 1600. Notes inside the macro are block comments because the backslash lines are joined
 * before comments are removed, so a line comment would swallow the rest of the table.
 */
#pragma once
// The ids of tessary's own texts, one line each with the English text the
// string table (strings.res beside this file) holds for it. Every window of
// the program takes its texts from this one table; code names a text by its
// id only, and the text shown comes from the current resource module.

#include <string_view>

// X(name, id, English text)
#define TESSARY_TEXT_TABLE(X)                                                              \
  X(TextTitle, 1000, "Tessary")                                                            \
  X(TextCaptionPrefix, 1001, "Tessary: ")                                                  \
  X(TextFileChanged, 1002, "File has changed, save?")                                      \
  X(TextNoImages, 1003, "no images inside.")                                               \
  X(TextLoadingImages, 1004, "Loading images...")                                          \
  X(TextSavingImages, 1005, "Saving images...")                                            \
  X(TextImgReopened, 1006, "You cannot save changes after you open another img file!")     \
  X(TextNameLine, 1007, "Name: \"%s\"")                                                    \
  X(TextAlphaLine, 1008, "Alpha: \"%s\"")                                                  \
  X(TextNoAlpha, 1009, "No alpha channel.")                                                \
  X(TextSizeLine, 1010, "Size: %d*%d, %s%s")                                               \
  X(TextCompressedDxt, 1011, "Compressed DXT")                                             \
  X(TextIncompleteSave, 1012,                                                              \
    "Not every texture of this file could be read. Save the dictionary under a new name, " \
    "so that the file keeps the textures that are missing here.")                         \
  /* The image properties and new image commands. */                                     \
  X(TextImageLimit, 1300,                                                                  \
    "This dictionary already holds %d textures, the most it can hold: no new image was added.") \
  X(TextRecompressFailed, 1301, "The texture could not be recompressed and was left as it was.") \
  X(TextNameCharactersReplaced, 1302,                                                      \
    "Characters that a texture name cannot hold were replaced by \"?\": %s")              \
  /* The texture list commands. */                                                       \
  X(TextOnlyImage, 1150, "you can't delete the only image!")                              \
  X(TextCompressingImages, 1151, "Compressing images...")                                 \
  X(TextCompressFailed, 1152,                                                              \
    "The texture \"%s\" could not be compressed and was left as it was; the textures after it were not compressed.") \
  /* The texture export and import commands. */                                          \
  X(TextFileDoesNotExist, 1100, "file doesn't exist!")                                    \
  X(TextExportFolder, 1101, "Export all textures to folder") \
  /* The command line, dropped files and the UV flip. */                                  \
  X(TextSwitchNoFile, 1450, "The file \"%s\" does not exist: nothing was done.")           \
  X(TextSwitchNeedsFiles, 1451, "The switch \"%s\" is missing a file name: nothing was done.") \
  X(TextSwitchNotTxd, 1452, "\"%s\" is not a texture dictionary (.txd): nothing was written.") \
  X(TextSwitchNoTextures, 1453, "\"%s\" holds no textures: nothing was written.")          \
  X(TextBuildNoTextures, 1454, "The model \"%s\" names no textures: nothing was written.") \
  X(TextExtractBadName, 1455,                                                               \
    "The texture name \"%s\" cannot be used as a file name inside \"%s\": it was not extracted.") \
  X(TextDropLimit, 1456,                                                                    \
    "This dictionary already holds %d textures, the most it can hold: %d files were not added.") \
  X(TextBuildBadName, 1457,                                                                 \
    "The texture name \"%s\" cannot be used as a file name: no picture was looked for, a placeholder was made.") \
  X(TextBuildIncomplete, 1458, "Not every texture of the model could be made: \"%s\" was not written.") \
  X(TextDropNotImported, 1459, "These pictures could not be imported; nothing was added or changed for them: %s") \
  X(TextNamesReplaced, 1460,                                                                \
    "Characters that a file name or texture name cannot hold were replaced by \"_\":%s")  \
  X(TextNameReplacedLine, 1461, "\"%s\" became \"%s\"")                                  \
  /* The batch converter. */                                                             \
  X(TextBatchNotConverted, 1600, "%s of %s dictionaries were skipped or not saved:%s")    \
  X(TextBatchNotLoaded, 1601, "%s: not loaded, skipped")                                  \
  X(TextBatchNotRead, 1602, "%s: not loaded, skipped (%s)")                               \
  X(TextBatchNotSaved, 1603, "%s: not saved")                                             \
  X(TextBatchNotSavedWhy, 1604, "%s: not saved (%s)")                                      \
  /* The DFF check window and the templates. */                                          \
  X(TextDffLabel, 1500, "DFF: ")                                                           \
  X(TextTxdLabel, 1501, "TXD: ")                                                           \
  X(TextTemplateNameCaption, 1502, "Enter name")                                           \
  X(TextTemplateNamePrompt, 1503, "enter the name for this template:")                     \
  X(TextTemplateRenamePrompt, 1504, "enter the new name for this template:")               \
  X(TextTemplateAddFailed, 1505,                                                           \
    "cannot add the image to templates, possible case: invalid filename, please remove any of these " \
    "characters from the image name:\n\\ / : * ? < > |") \
  /* The IMG archive panel. */                                                           \
  X(TextReplaceFocused, 1400,                                                              \
    "This option cannot work with multiple files selected, it will replace the file that has focus (dotted frame)") \
  X(TextNoSuchFile, 1401, "lol no such file :P")                                           \
  X(TextRenameCaption, 1402, "Rename file")                                                \
  X(TextRenamePrompt, 1403, "New name:")                                                   \
  X(TextExportFolderHint, 1404, "just select folder where you want to extract")            \
  X(TextImgEntryGone, 1405,                                                                \
    "The archive entry this dictionary was taken from has been deleted, so it cannot be saved back into the " \
    "archive. Save it to a file of its own with Save as.")                                 \
  X(TextNotExported, 1406, "These entries were not exported, as their names cannot be file names inside a folder: %s")

namespace tessary {

// An unscoped enum with int as its base, so an id passes straight to ResText or ResString, which
// take an int. TESSARY_TEXT_ID makes one enumerator of each row: X(TextTitle, 1000, "Tessary")
// becomes TextTitle = 1000. The macro is undefined right after, which leaves the name free for
// other uses.
enum TextId : int {
#define TESSARY_TEXT_ID(name, id, english) name = id,
  TESSARY_TEXT_TABLE(TESSARY_TEXT_ID)
#undef TESSARY_TEXT_ID
};

// One row of kTextTable: the enumerator, its spelling as text and its English wording. Both views
// point into string literals, which live for the whole run, so a row stays valid wherever it is
// kept.
struct TextTableRow {
  TextId id;
  // The enumerator's identifier as spelled in the macro, for example "TextNoAlpha" for id 1009.
  std::string_view name;
  // The wording keeps its %s and %d marks as they stand, and callers supply one argument per mark;
  // sizeline, for example, passes four strings for the four marks of TextSizeLine.
  std::string_view english;
};

// Every row of the macro, in the macro's own order rather than sorted by number: TextImageLimit
// (1300) comes before TextOnlyImage (1150), so a row's position says nothing about its id and a
// lookup by id has to search. #name stringizes the first column, so the first row reads
// {TextTitle, "TextTitle", "Tessary"}. Being inline constexpr, the array is built at compile time
// and has one definition however many files include this header.
inline constexpr TextTableRow kTextTable[] = {
#define TESSARY_TEXT_ROW(name, id, english) {name, #name, english},
    TESSARY_TEXT_TABLE(TESSARY_TEXT_ROW)
#undef TESSARY_TEXT_ROW
};

}  // namespace tessary
