/*
 * Turns a skin's decoded pictures into device pictures and draws them by suit and rank, design or
 * marker kind. Create must come first: it makes faces, backs and extra markers at once but keeps
 * the other markers packed until Marker needs them. Each picture-drawing method looks its picture
 * up and hands the result to Draw, which answers false for nullptr.
 */
#include "skins/card_image_set.h"

namespace {

bool MakeImages(const std::vector<skins::Picture>& pictures, HDC reference,
                std::vector<MemoryImage>& images) {
    images.clear();
    images.resize(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!images[i].CreateFromPicture(reference, pictures[i])) {
            return false;
        }
    }
    return true;
}

MemoryImage* Design(std::vector<MemoryImage>& images, int design) {
    if (images.empty()) {
        return nullptr;
    }
    // With three designs, both 3 and -1 give design 0.
    if (design < 0 || design >= static_cast<int>(images.size())) {
        design = 0;
    }
    return &images[static_cast<std::size_t>(design)];
}

bool ValidRank(int rank) {
    return rank >= 0 && rank < 13;
}
bool ValidSuit(int suit) {
    return suit >= 0 && suit < 4;
}

}  // namespace

bool CardImageSet::Create(const CardImageRequest& request, const skins::CardPictures& pictures,
                          HDC reference) {
    request_ = request;
    transparent_ = pictures.header.KeyColorRef();
    // Copied, because Marker unpacks from it long after Create has returned.
    packedMarkers_ = pictures.marks;
    markers_.clear();
    // One empty slot for each packed marker; Marker uses the same index in both vectors.
    markers_.resize(packedMarkers_.size());
    // The first group that fails stops the rest and makes the result false.
    return MakeImages(pictures.faces, reference, faces_) &&
           MakeImages(pictures.backs, reference, backs_) &&
           MakeImages(pictures.optionBacks, reference, optionBacks_) &&
           MakeImages(pictures.extras, reference, extras_);
}

MemoryImage* CardImageSet::Marker(int index) {
    MemoryImage& image = markers_[static_cast<std::size_t>(index)];
    // A valid slot skips the unpacking. When unpacking or creation fails the slot stays empty, so
    // the next request tries again.
    skins::Picture picture;
    // Every device picture has the screen's format, so one compatible with the screen fits
    // wherever the reference given to Create would.
    if (!image.IsValid() &&
        (!skins::Unpack(packedMarkers_[static_cast<std::size_t>(index)], picture) ||
         !image.CreateFromPicture(nullptr, picture))) {
        return nullptr;
    }
    return &image;
}

MemoryImage* CardImageSet::Face(int suit, int rank) {
    // The size check also covers a set that was never filled. Suit 2 with rank 4 is face 30.
    if (!ValidSuit(suit) || !ValidRank(rank) || faces_.size() != skins::kFaceCount) {
        return nullptr;
    }
    return &faces_[static_cast<std::size_t>(suit * 13 + rank)];
}

MemoryImage* CardImageSet::Back(int design) {
    return Design(backs_, design);
}

MemoryImage* CardImageSet::OptionBack(int design) {
    return Design(optionBacks_, design);
}

MemoryImage* CardImageSet::PileMarker(int kind, int rank, int suit) {
    // Marker does no range check of its own, so the full table is required here.
    if (markers_.size() != skins::kMarkCount) {
        return nullptr;
    }
    int index = skins::kPlainMark;
    switch (kind) {
        case kMarkPlain:
            break;
        case kMarkCard: {
            // A rank or suit out of range counts as not given.
            const bool hasRank = ValidRank(rank);
            const bool hasSuit = ValidSuit(suit);
            // With neither rank nor suit given, index keeps the plain mark.
            if (hasRank && hasSuit) {
                index = skins::CardMark(suit, rank);
            } else if (hasRank) {
                index = skins::RankMark(rank);
            } else if (hasSuit) {
                index = skins::SuitMark(suit);
            }
            break;
        }
        case kMarkIndexed: {
            // Only the low 16 bits count, so -1 becomes 65535. A number past the extra markers
            // falls back to the plain mark.
            const int number = rank & 0xFFFF;
            if (number < static_cast<int>(extras_.size())) {
                return &extras_[static_cast<std::size_t>(number)];
            }
            break;
        }
        default:  // kMarkNone and any kind the set does not know
            return nullptr;
    }
    return Marker(index);
}

bool CardImageSet::Draw(MemoryImage* image, HDC target, int x, int y, bool highlighted) {
    return image != nullptr && image->Draw(target, x, y, transparent_, highlighted);
}

bool CardImageSet::DrawFace(HDC target, int x, int y, int suit, int rank, bool highlighted) {
    return Draw(Face(suit, rank), target, x, y, highlighted);
}

bool CardImageSet::DrawBack(HDC target, int x, int y, int design, bool highlighted) {
    return Draw(Back(design), target, x, y, highlighted);
}

bool CardImageSet::DrawOptionBack(HDC target, int x, int y, int design) {
    return Draw(OptionBack(design), target, x, y, false);
}

bool CardImageSet::DrawPileMarker(HDC target, int x, int y, int kind, int rank, int suit,
                                  bool highlighted) {
    return Draw(PileMarker(kind, rank, suit), target, x, y, highlighted);
}

void CardImageSet::DrawFrame(HDC target, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    HPEN first = CreatePen(PS_SOLID, 1, topLeft);
    HPEN second = CreatePen(PS_SOLID, 1, bottomRight);
    // A RECT's right and bottom lie just outside it, so the last pixels inside are one less.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    HGDIOBJ previous = SelectObject(target, first);
    // LineTo leaves out its end point, so the four lines meet without overlapping: the bottom left
    // corner gets topLeft and the top right corner gets bottomRight.
    MoveToEx(target, rect.left, bottom, nullptr);
    LineTo(target, rect.left, rect.top);
    LineTo(target, right, rect.top);
    SelectObject(target, second);
    LineTo(target, right, bottom);
    LineTo(target, rect.left, bottom);
    // The old pen goes back first, as a pen must not be deleted while it is selected.
    SelectObject(target, previous);
    DeleteObject(first);
    DeleteObject(second);
}
