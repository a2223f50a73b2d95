/*
 * Turns the game in play into one flat byte record and back, and keeps that record under a
 * per-game key of a key-value store. SaveState writes what SavedRecord builds; RestoreState reads
 * it back and hands it to RestoreRecord, which checks the length, then the game id, then the
 * contents, and only then fills the members. Writer and reader must agree field by field, because
 * the record has no field tags and its card, pile and counter counts come from the definition. A
 * definition must therefore be loaded before restoring. The failed value links both directions:
 * restoring sets it to 1 and saving clears it.
 */
#include <array>

#include "engine/solitaire_game.h"

namespace engine {

namespace {

constexpr std::u16string_view kFailedValue = u"failed";
constexpr std::u16string_view kSizeValue = u"size";
constexpr std::u16string_view kDataValue = u"data";
constexpr std::u16string_view kKeyClass = u"appData";

// The record's fixed part: game id, elapsed seconds, permission count, reserved, won flag and
// history count.
constexpr std::size_t kFixedSize = 17;

// Checks that the cards fill the piles without gaps or doubles. Counts 2, 0 and 3 give starts 0,
// 2, 2 and 5, so position 1 of the third pile is slot 3.
bool CardsConsistent(std::span<const CardState> cards, std::span<const PileState> piles) {
    // Start of each pile's run in one flat table of "position seen" flags.
    std::vector<std::size_t> start(piles.size() + 1, 0);
    for (std::size_t p = 0; p < piles.size(); ++p) {
        // A negative count would become a huge size_t in the cast below.
        if (piles[p].count < 0) {
            return false;
        }
        start[p + 1] = start[p] + static_cast<std::size_t>(piles[p].count);
    }
    if (start.back() != cards.size()) {
        return false;
    }
    std::vector<bool> seen(cards.size(), false);
    for (const CardState& card : cards) {
        // The pile number is tested first because the last test indexes piles with it.
        if (card.pile >= piles.size() || card.position < 0 ||
            card.position >= piles[card.pile].count) {
            return false;
        }
        const std::size_t slot = start[card.pile] + static_cast<std::size_t>(card.position);
        if (seen[slot]) {
            return false;
        }
        seen[slot] = true;
    }
    return true;  // n cards filled n distinct slots: every pile holds exactly its count
}

// The mark words the game itself writes: a card mark keeps its rank and suit in one byte each,
// any other mark a 16-bit value and no suit.
bool MarksConsistent(std::span<const PileState> piles, const GameDefinition& def) {
    // p indexes both tables, so def.piles needs at least as many entries as piles.
    for (std::size_t p = 0; p < piles.size(); ++p) {
        const bool cardMark = def.piles[p].markKind == kMarkCard;
        if (piles[p].markRank > (cardMark ? 0xFFu : 0xFFFFu) ||
            piles[p].markSuit > (cardMark ? 0xFFu : 0u)) {
            return false;
        }
    }
    return true;
}

bool HistoryConsistent(std::span<const HistoryEntry> entries, const GameDefinition& def) {
    for (const HistoryEntry& entry : entries) {
        // Each type holds its indexes against a different table of the definition, and an unknown
        // type refuses the whole record.
        switch (entry.type) {
            case kHistoryPlayerMove:
                if (entry.a >= def.PileCount() || entry.c >= def.PileCount()) {
                    return false;
                }
                break;
            case kHistoryEventChange:
                if (entry.a >= def.changes.size()) {
                    return false;
                }
                break;
            case kHistoryAcceptsFlip:
                if (entry.a >= def.CardCount()) {
                    return false;
                }
                break;
            case kHistoryLimitUse:
                if (entry.a >= def.counters.size()) {
                    return false;
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> SolitaireGame::SavedRecord(std::uint32_t elapsedSeconds) const {
    std::vector<std::uint8_t> record;
    if (!hasRunTimePart_) {
        return record;
    }
    // This sum is the exact length RestoreRecord demands. A new field has to be counted in
    // kFixedSize or in one of the kSize terms, and handled at the same place in both functions.
    record.reserve(kFixedSize + CardState::kSize * cards_.size() +
                   PileState::kSize * piles_.size() + MovePermission::kSize * permissions_.size() +
                   RuleCounter::kSize * counters_.size() + HistoryEntry::kSize * history_.Count());
    byte_io::ByteWriter out(record);
    out.U16(definition_.gameId);
    out.U32(elapsedSeconds);
    for (const CardState& card : cards_) {
        Write(out, card);
    }
    for (const PileState& pile : piles_) {
        Write(out, pile);
    }
    // Cards, piles and counters go out without a count, but the reader cannot get the number of
    // permissions from the definition.
    out.U16(static_cast<std::uint16_t>(permissions_.size()));
    for (const MovePermission& permission : permissions_) {
        Write(out, permission);
    }
    for (const RuleCounter& counter : counters_) {
        Write(out, counter);
    }
    // The reserved four bytes, which the reader skips.
    out.U32(0);
    out.U8(won_);
    out.U32(history_.Count());
    for (const HistoryEntry& entry : history_.Entries()) {
        Write(out, entry);
    }
    return record;
}

bool SolitaireGame::RestoreRecord(std::span<const std::uint8_t> record,
                                  std::uint32_t& elapsedSeconds) {
    DiscardRunTimePart();
    if (!hasDefinition_) {
        return false;
    }
    const std::size_t n = definition_.CardCount();
    const std::size_t p = definition_.PileCount();
    const std::size_t c = definition_.counters.size();

    // The two counts the record carries itself decide its exact length.
    const std::size_t permissionsAt = 6 + CardState::kSize * n + PileState::kSize * p;
    // The probe steps over the tables just to reach the counts. The 6 above is game id plus
    // elapsed seconds; the 5 below is the reserved bytes plus the won flag.
    byte_io::ByteReader probe(record);
    probe.Skip(permissionsAt);
    const std::size_t m = probe.U16();
    probe.Skip(MovePermission::kSize * m + RuleCounter::kSize * c + 5);
    const std::size_t h = probe.U32();
    // Matching the length before allocating keeps a wrong count from sizing a vector: the history
    // count alone could claim up to 4294967295 entries.
    if (!probe.Ok() || record.size() != kFixedSize + CardState::kSize * n + PileState::kSize * p +
                                            MovePermission::kSize * m + RuleCounter::kSize * c +
                                            HistoryEntry::kSize * h) {
        return false;
    }

    byte_io::ByteReader in(record);
    if (in.U16() != definition_.gameId) {
        return false;
    }
    const std::uint32_t seconds = in.U32();
    // Everything is read into locals, so a refusal further down leaves the members as
    // DiscardRunTimePart left them.
    std::vector<CardState> cards(n);
    for (CardState& card : cards) {
        Read(in, card);
    }
    std::vector<PileState> piles(p);
    for (PileState& pile : piles) {
        Read(in, pile);
    }
    std::vector<MovePermission> permissions(in.U16());
    for (MovePermission& permission : permissions) {
        Read(in, permission);
    }
    std::vector<RuleCounter> counters(c);
    for (RuleCounter& counter : counters) {
        Read(in, counter);
    }
    in.Skip(4);
    const std::uint8_t won = in.U8();
    std::vector<HistoryEntry> entries(in.U32());
    for (HistoryEntry& entry : entries) {
        Read(in, entry);
    }
    if (!in.Ok() || !CardsConsistent(cards, piles) || !MarksConsistent(piles, definition_) ||
        !HistoryConsistent(entries, definition_)) {
        return false;
    }

    cards_ = std::move(cards);
    piles_ = std::move(piles);
    permissions_ = std::move(permissions);
    counters_ = std::move(counters);
    won_ = won;
    history_ = History();
    stepActions_.clear();
    // Entries go in through Append and not AppendHistory, which would overwrite the saved
    // stepStart. Each step start still adds one action, so stepActions_ matches the steps. The
    // hook runs here while HasRunTimePart() still answers false.
    for (const HistoryEntry& entry : entries) {
        if (entry.stepStart == 1) {
            stepActions_.emplace_back();  // the saved record does not name the action
        }
        history_.Append(entry);
        if (historyAppended_) {
            historyAppended_();
        }
    }
    hasRunTimePart_ = true;
    // Written on success alone; after a refusal the caller's value is unchanged.
    elapsedSeconds = seconds;
    return true;
}

std::u16string SolitaireGame::SavedGameKey(std::u16string_view basePath) const {
    std::u16string key(basePath);
    key += u"\\gameState\\";
    for (const char ch : definition_.Name()) {
        // Keeps the low seven bits, so a name byte 0xE9 becomes 0x69 and the name part of the key
        // is plain ASCII.
        key += static_cast<char16_t>(static_cast<unsigned char>(ch) & 0x7F);
    }
    return key;
}

bool SolitaireGame::SaveState(KeyValueStore& store, std::u16string_view basePath,
                              std::uint32_t elapsedSeconds) const {
    if (!hasRunTimePart_) {
        return false;
    }
    const auto key = store.CreateKey(SavedGameKey(basePath), kKeyClass);
    if (key == nullptr) {
        return false;
    }
    const std::vector<std::uint8_t> record = SavedRecord(elapsedSeconds);
    std::vector<std::uint8_t> size;
    byte_io::ByteWriter(size).U32(static_cast<std::uint32_t>(record.size()));
    const std::array<std::uint8_t, 1> cleared{0};
    bool written = key->WriteValue(kSizeValue, ValueType::kDword, size);
    // The write stands left of && so that it is tried even when an earlier one failed.
    written = key->WriteValue(kDataValue, ValueType::kBinary, record) && written;
    // Cleared last: if the program stops before this point in a game that was restored, the 1 set
    // by RestoreState is still there and the next restore drops the half-written state.
    written = key->WriteValue(kFailedValue, ValueType::kBinary, cleared) && written;
    return written;
}

bool SolitaireGame::RestoreState(KeyValueStore& store, std::u16string_view basePath,
                                 std::uint32_t& elapsedSeconds) {
    DiscardRunTimePart();
    if (!hasDefinition_) {
        return false;
    }
    const std::u16string path = SavedGameKey(basePath);
    auto key = store.OpenKey(path);
    if (key == nullptr) {
        return false;
    }
    // A saved game that was restored and never saved again made the program stop: drop it.
    std::array<std::uint8_t, 1> failed{0};
    std::size_t length = 0;
    // A missing failed value does not block the restore; just a single byte of 1 does.
    if (key->ReadValue(kFailedValue, failed, length) && length == 1 && failed[0] == 1) {
        // Let go of the key before deleting it from the store.
        key.reset();
        store.DeleteKey(path);
        return false;
    }
    // Set before size and data are read, and not taken back on any return below, success included;
    // it stays until SaveState writes 0. Two restores without a save between them therefore make
    // the second one delete the key.
    const std::array<std::uint8_t, 1> marker{1};
    key->WriteValue(kFailedValue, ValueType::kBinary, marker);

    std::array<std::uint8_t, 4> sizeBytes{};
    if (!key->ReadValue(kSizeValue, sizeBytes, length) || length != sizeBytes.size()) {
        return false;
    }
    const std::uint32_t size = byte_io::ByteReader(sizeBytes).U32();
    // The stored size is bounded before it sizes the buffer; the limit is 16777216 bytes. A size
    // of 0 passes here but RestoreRecord refuses it, since the fixed part alone takes 17 bytes.
    if (size > kMaxRecordSize) {
        return false;
    }
    std::vector<std::uint8_t> record(size);
    if (!key->ReadValue(kDataValue, record, length) || length != size) {
        return false;
    }
    return RestoreRecord(record, elapsedSeconds);
}

}  // namespace engine
