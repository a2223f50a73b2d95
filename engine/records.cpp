#include "engine/records.h"

namespace engine {

void Write(byte_io::ByteWriter& out, const CardState& card) {
    out.U8(card.faceUp);
    out.U8(card.movable);
    out.U8(card.acceptsCards);
    out.U8(0);
    out.U16(card.pile);
    out.I16(card.position);
}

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
    out.U16(permission.fromPile);
    out.U16(permission.toPile);
}

void Write(byte_io::ByteWriter& out, const RuleCounter& counter) {
    out.U16(counter.remaining);
    out.U16(counter.exhaustedEvent);
}

void Write(byte_io::ByteWriter& out, const ChangeRecord& change) {
    out.U8(change.kind);
    out.U8(change.rangeMode);
    out.U16(change.pile);
    out.I16(change.rangeStart);
    out.U16(change.rangeCount);
    out.U16(change.targetPile);
    out.U8(change.insertMode);
    out.U8(change.property);
    out.I16(change.insertArgument);
    out.U16(change.value);
}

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
    permission.fromPile = in.U16();
    permission.toPile = in.U16();
}

void Read(byte_io::ByteReader& in, RuleCounter& counter) {
    counter.remaining = in.U16();
    counter.exhaustedEvent = in.U16();
}

void Read(byte_io::ByteReader& in, ChangeRecord& change) {
    change.kind = in.U8();
    change.rangeMode = in.U8();
    change.pile = in.U16();
    change.rangeStart = in.I16();
    change.rangeCount = in.U16();
    change.targetPile = in.U16();
    change.insertMode = in.U8();
    change.property = in.U8();
    change.insertArgument = in.I16();
    change.value = in.U16();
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
