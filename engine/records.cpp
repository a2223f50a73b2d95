/*
 * Stores and loads the records of a running game, with each Read taking the fields in the order
 * and widths its Write put them out. Cards, piles and history entries are laid out here, while
 * permissions, counters and changes pass through definition_layout. A field changed on one side
 * alone would shift everything read after it.
 */
#include "engine/records.h"

#include "engine/definition_layout.h"

namespace engine {

// Eight bytes, with the reserved one placing pile at offset 4 and position at 6.
void Write(byte_io::ByteWriter& out, const CardState& card) {
    out.U8(card.faceUp);
    out.U8(card.movable);
    out.U8(card.acceptsCards);
    out.U8(0);
    out.U16(card.pile);
    out.I16(card.position);
}

// The gaps place count at offset 10 and markRank at 24; with markSuit the record ends at 32, its
// kSize.
void Write(byte_io::ByteWriter& out, const PileState& pile) {
    out.I16(pile.x);
    out.I16(pile.y);
    out.U32(pile.fanDirection);
    out.U8(pile.active);
    out.U8(0);
    out.I16(pile.count);
    out.U16(pile.dropProgram);
    out.U16(pile.pickUpProgram);
    out.U32(pile.freeAccess);
    out.U8(pile.conditionsEnabled);
    out.Zeros(3);
    out.U32(pile.markRank);
    out.U32(pile.markSuit);
}

void Write(byte_io::ByteWriter& out, const MovePermission& permission) {
    definition_layout::WriteRecord(out, permission);
}

void Write(byte_io::ByteWriter& out, const RuleCounter& counter) {
    definition_layout::WriteRecord(out, counter);
}

void Write(byte_io::ByteWriter& out, const ChangeRecord& change) {
    definition_layout::WriteRecord(out, change);
}

// stepStart is byte 4, a starts at byte 6, and two closing zeros fill the 16 bytes.
void Write(byte_io::ByteWriter& out, const HistoryEntry& entry) {
    out.U32(entry.type);
    out.U8(entry.stepStart);
    out.U8(0);
    out.U16(entry.a);
    out.U16(entry.b);
    out.U16(entry.c);
    out.U16(entry.d);
    out.U16(0);
}

// The bytes 1, 1, 0, 0, 3, 0, 5, 0 load as face up, movable, not accepting, pile 3, position 5.
void Read(byte_io::ByteReader& in, CardState& card) {
    card.faceUp = in.U8();
    card.movable = in.U8();
    card.acceptsCards = in.U8();
    in.Skip(1);
    card.pile = in.U16();
    card.position = in.I16();
}

void Read(byte_io::ByteReader& in, PileState& pile) {
    pile.x = in.I16();
    pile.y = in.I16();
    pile.fanDirection = in.U32();
    pile.active = in.U8();
    in.Skip(1);
    pile.count = in.I16();
    pile.dropProgram = in.U16();
    pile.pickUpProgram = in.U16();
    pile.freeAccess = in.U32();
    pile.conditionsEnabled = in.U8();
    in.Skip(3);
    pile.markRank = in.U32();
    pile.markSuit = in.U32();
}

void Read(byte_io::ByteReader& in, MovePermission& permission) {
    definition_layout::ReadRecord(in, permission);
}

void Read(byte_io::ByteReader& in, RuleCounter& counter) {
    definition_layout::ReadRecord(in, counter);
}

void Read(byte_io::ByteReader& in, ChangeRecord& change) {
    definition_layout::ReadRecord(in, change);
}

void Read(byte_io::ByteReader& in, HistoryEntry& entry) {
    entry.type = in.U32();
    entry.stepStart = in.U8();
    in.Skip(1);
    entry.a = in.U16();
    entry.b = in.U16();
    entry.c = in.U16();
    entry.d = in.U16();
    in.Skip(2);
}

}  // namespace engine
