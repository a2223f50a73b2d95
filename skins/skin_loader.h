// Finding and reading skin files through the device's files, and loading the card pictures of
// the skin in use with its fallbacks: another skin of the folder, then the installation's skins
// folder, and at last the end of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ce/types.h"
#include "skins/card_image_set.h"
#include "skins/skin_format.h"

// The preferences that name the skin in use. The loader rewrites them when it falls back.
struct SkinChoice {
    std::u16string folder;    // skinFolder
    std::u16string fileName;  // skinFilename
    std::uint32_t uniqueId = skins::kDefaultSkinId;
};

// What the loader needs of the shell.
struct SkinLoaderShell {
    // Finds the installation's shared folder (from its install record); false when there is none.
    std::function<bool(std::u16string& folder)> findSharedFolder;
    // A text of the string table; empty when it is missing.
    std::function<std::u16string(UINT id)> loadString;
    // A message box owned by the main window, with an OK button.
    std::function<void(const std::u16string& caption, const std::u16string& text)> showMessage;
    // The main window's part of ending the program: kill timer 1 and post the quit message.
    std::function<void()> endProgram;
};

// Reads a whole file of at least a header's size; false when it cannot be opened, sized or read.
bool ReadSkinFile(const std::u16string& path, std::vector<std::uint8_t>& out);

// Reads only the header of a skin file: its identifier and display name.
bool ReadSkinHeader(const std::u16string& path, std::uint32_t& id, std::u16string& name);

// Searches `folder` for "*.skn" in the order the file system lists them, stopping at the first
// whose identifier is `id`; without a match the last one listed is the candidate. With
// `acceptAny` the candidate is taken (id and file name set); without, only a match is.
bool FindSkin(const std::u16string& folder, std::uint32_t& id, std::u16string& fileName,
              bool acceptAny);

// The same, treating the files named in `excluded` as absent. When the candidate's header cannot
// be read the search fails and names it in `unreadable`.
bool FindSkinExcept(const std::u16string& folder, std::uint32_t& id, std::u16string& fileName,
                    bool acceptAny, const std::vector<std::u16string>& excluded,
                    std::u16string* unreadable);

// Ends the program with "Application Corrupted" (the installation record is missing).
void EndApplicationCorrupted(const SkinLoaderShell& shell);

// Locates the skin in use, reads it and decodes the pictures of one card size. A skin that
// cannot be read or decoded counts as missing and the fallbacks run; `choice` is rewritten to
// the skin taken. False when there is none: the program has then been ended ("Application
// Corrupted" or "No Skins").
bool LocateAndReadSkin(SkinChoice& choice, const SkinLoaderShell& shell,
                       const CardImageRequest& request, skins::CardDimensions largeCard,
                       skins::CardPictures& out);

// Loads the card pictures for the field: the skin in use at the requested size, device pictures
// compatible with `reference`, and the skin's fan steps in place of the built-in ones where it
// has them. nullptr when the program has been ended or the device could not make the pictures.
std::unique_ptr<CardImageSet> LoadCardImages(const CardImageRequest& request,
                                             skins::CardDimensions largeCard, HDC reference,
                                             int& fanAcross, int& fanDown, SkinChoice& choice,
                                             const SkinLoaderShell& shell);
