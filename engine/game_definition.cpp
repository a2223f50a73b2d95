/*
 * Turns the bytes of a game definition into checked tables. The bytes are read strictly in order:
 * header, name, extra values, rules text, then the tables with the counts from the header. Once
 * they are used up exactly, the references between tables and the deal are checked, and only then
 * are pile positions scaled to the card size. Everything is built in a local definition that is
 * moved to the caller as the last step.
 */
#include "engine/game_definition.h"

#include <algorithm>
#include <map>

#include "engine/definition_layout.h"

namespace engine {

namespace {

// Positions are 16-bit, so a pile cannot hold more cards than this.
constexpr std::size_t kMaxCards = 0x7FFF;
// The pile number one past the last pile is used for cards in transit, and kAny must stay free.
constexpr std::size_t kMaxPiles = 0xFFFE;

using definition_layout::Header;
using definition_layout::ReadTable;

// Each program is its 16-bit length and that many bytes.
void ReadTable(byte_io::ByteReader& in, std::size_t count, std::vector<RuleProgram>& programs) {
    programs.clear();
    programs.reserve(count);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        const std::uint16_t length = in.U16();
        const auto code = in.Bytes(length);
        // A length that runs past the end fails the reader, and the cut-off program is not added.
        if (in.Ok()) {
            programs.emplace_back(code);
        }
    }
}

bool ReadTables(byte_io::ByteReader& in, const Header& header, GameDefinition& def) {
    definition_layout::ForEachTable(def, [&](definition_layout::Table table, auto& records) {
        // The record type picks the overload: rule programs use the one above, the other tables
        // those of definition_layout.
        ReadTable(in, header.counts[table], records);
    });
    return in.Ok();
}

// Every index a record holds must name an entry of its table; event references may also be 0,
// the "none" event, even in a definition without events.
bool IndicesValid(const GameDefinition& def) {
    const std::size_t cards = def.cards.size();
    const std::size_t piles = def.piles.size();
    const std::size_t programs = def.programs.size();
    const std::size_t events = def.events.size();
    const std::size_t counters = def.counters.size();
    const auto isPile = [&](std::uint16_t p) { return p < piles; };
    const auto isPileOrAny = [&](std::uint16_t p) { return p < piles || p == kAny; };
    // Without events the table size is 0, so the comparison alone would refuse the "none" event.
    const auto isEventRef = [&](std::uint16_t e) { return e == 0 || e < events; };

    for (const CardDef& card : def.cards) {
        if (card.suit < 1 || card.suit > 4 || card.rank < 1 || card.rank > 13) {
            return false;
        }
    }
    // Programs have no "none" value: even index 0 needs an entry, so a definition with piles must
    // have at least one program.
    for (const PileDef& pile : def.piles) {
        if (pile.pickUpProgram >= programs || pile.dropProgram >= programs ||
            !isEventRef(pile.tapEvent) || !isEventRef(pile.emptyTapEvent) ||
            !isEventRef(pile.afterDropEvent)) {
            return false;
        }
    }
    for (const ChangeRecord& change : def.changes) {
        switch (change.kind) {
            case kChangeMoveCards:
                if (!isPile(change.pile) || !isPile(change.targetPile)) {
                    return false;
                }
                break;
            case kChangePileProperty:
                if (!isPile(change.pile)) {
                    return false;
                }
                // For these two properties the value is itself a program index, so it must name an
                // entry too.
                if ((change.property == kPileDropProgram ||
                     change.property == kPilePickUpProgram) &&
                    change.value >= programs) {
                    return false;
                }
                break;
            case kChangeCardProperty:
                if (!isPile(change.pile)) {
                    return false;
                }
                break;
            // Permissions may hold kAny in place of a pile, unlike moves of cards, which need two
            // real piles.
            case kChangeRemovePermission:
            case kChangeAddPermission:
                if (!isPileOrAny(change.pile) || !isPileOrAny(change.targetPile)) {
                    return false;
                }
                break;
            // Here the pile field holds a counter index.
            case kChangeResetCounter:
                if (change.pile >= counters) {
                    return false;
                }
                break;
            default:
                break;
        }
    }
    for (const MovePermission& permission : def.initialPermissions) {
        if (!isPileOrAny(permission.fromPile) || !isPileOrAny(permission.toPile)) {
            return false;
        }
    }
    for (const FixedPlacement& placement : def.fixedPlacements) {
        if (!isPile(placement.pile) || placement.card >= cards) {
            return false;
        }
    }
    for (const auto* table : {&def.faceFlips, &def.notMovable, &def.acceptsCards}) {
        for (const PilePosition& entry : *table) {
            if (!isPile(entry.pile)) {
                return false;
            }
        }
    }
    // Links need a real event: unlike the event references above, 0 is refused when the event
    // table is empty.
    for (const EventChangeLink& link : def.eventChangeLinks) {
        if (link.event >= events || link.change >= def.changes.size()) {
            return false;
        }
    }
    // Condition piles are not checked: a pile the definition does not have reads as empty.
    for (const Condition& condition : def.conditions) {
        if (condition.program >= programs) {
            return false;
        }
    }
    for (const ConditionLink& link : def.conditionLinks) {
        if (link.event >= events || link.condition >= def.conditions.size()) {
            return false;
        }
    }
    for (const RuleCounter& counter : def.counters) {
        if (!isEventRef(counter.exhaustedEvent)) {
            return false;
        }
    }
    for (const LimitLink& link : def.limitLinks) {
        if (link.event >= events || link.counter >= counters) {
            return false;
        }
    }
    return true;
}

// The deal places exactly the card count, and every pile finds enough cards of its deal class.
bool DealServable(const GameDefinition& def) {
    std::map<std::uint16_t, std::size_t> supply;
    std::map<std::uint16_t, std::size_t> demand;
    for (const CardDef& card : def.cards) {
        ++supply[card.dealClass];
    }
    std::size_t total = 0;
    for (const PileDef& pile : def.piles) {
        demand[pile.dealClass] += pile.dealCount;
        total += pile.dealCount;
    }
    // Cards left over are refused just as missing ones are.
    if (total != def.cards.size()) {
        return false;
    }
    // As the totals are equal and no class may be asked for more than it has, each class is used
    // up exactly. With two cards of class 0 and one of class 1, piles asking for one and two reach
    // the total of 3 but fail at class 1, which has 1 and needs 2.
    for (const auto& [dealClass, wanted] : demand) {
        const auto found = supply.find(dealClass);
        if (wanted > (found == supply.end() ? 0 : found->second)) {
            return false;
        }
    }
    return true;
}

// Scales the distance from origin, which itself stays put. With size 36 and base 18, the value 40
// becomes 80 about 0, but 0 about 80. The product is taken before the division so that the
// fraction is lost only once, toward zero: 20 * 27 / 18 gives 30, while dividing first would give
// 27.
std::int32_t ScaleAbout(std::int32_t value, std::int32_t origin, std::int32_t size,
                        std::int32_t base) {
    return (value - origin) * size / base + origin;
}

// The placement mode picks the point that stays put: 0, 80 or 160. With size 36 and base 18, a
// value of 142 placed from the end becomes (142 - 160) * 36 / 18 + 160 = 124, twice as far from
// 160.
std::int16_t ScaleCoordinate(std::int16_t value, std::uint8_t mode, std::int32_t size,
                             std::int32_t base) {
    switch (mode) {
        case kPlaceFromStart:
            return static_cast<std::int16_t>(ScaleAbout(value, 0, size, base));
        case kPlaceFromCentre:
            return static_cast<std::int16_t>(ScaleAbout(value, 80, size, base));
        case kPlaceFromEnd:
            return static_cast<std::int16_t>(ScaleAbout(value, 160, size, base));
        default:
            return value;  // proportional placement is not in card units
    }
}

}  // namespace

std::string GameDefinition::Name() const {
    // With no 0 byte in the array the search returns its end, so a full-length name is copied
    // whole and nothing past it is read.
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

// Overwrites the design units it reads, so it must run only once per pile; a second call would
// scale the scaled values again.
void ScalePilePosition(PileDef& pile, std::uint16_t cardSize, const CardMetrics& metrics) {
    const bool small = cardSize == 0;
    const std::int32_t width = small ? metrics.smallCardWidth : metrics.largeCardWidth;
    const std::int32_t height = small ? metrics.smallCardHeight : metrics.largeCardHeight;
    const std::int32_t baseWidth = small ? 15 : 18;
    const std::int32_t baseHeight = small ? 21 : 24;

    const bool across = pile.fanDirection == kFanLeft || pile.fanDirection == kFanRight;
    const bool down = pile.fanDirection == kFanUp || pile.fanDirection == kFanDown;
    // A reach of 0 is kept as it is; mode 1 would otherwise turn it into the base size of the
    // card.
    if (pile.reach != 0 && (across || down)) {
        // A sideways fan is measured against the card's width, an upright one against its height.
        const std::int32_t size = across ? width : height;
        const std::int32_t base = across ? baseWidth : baseHeight;
        std::int32_t reach = pile.reach;
        switch (pile.reachMode) {
            case 0:
                // With a width of 27 over a base of 18, a reach of 36 becomes 54.
                reach = ScaleAbout(reach, 0, size, base);
                break;
            case 1:
                reach = reach + base;  // design units added, not scaled
                break;
            default:
                // With the same 27 over 18, a reach of 124 becomes (124 - 160) * 27 / 18 + 160 =
                // 106.
                reach = ScaleAbout(reach, 160, size, base);
                break;
        }
        pile.reach = static_cast<std::int16_t>(reach);
    }
    pile.x = ScaleCoordinate(pile.x, pile.xMode, width, baseWidth);
    pile.y = ScaleCoordinate(pile.y, pile.yMode, height, baseHeight);
}

bool ParseDefinition(std::span<const std::uint8_t> bytes, const CardMetrics& metrics,
                     GameDefinition& out) {
    byte_io::ByteReader in(bytes);
    Header header;
    definition_layout::Read(in, header);
    // The two limits are tested before any table is read, so an oversized card or pile count goes
    // no further.
    if (!in.Ok() || header.counts[definition_layout::kCards] > kMaxCards ||
        header.counts[definition_layout::kPiles] > kMaxPiles) {
        return false;
    }

    GameDefinition def;
    def.gameId = header.gameId;
    def.word1 = header.keptWords[0];
    def.word2 = header.keptWords[1];
    def.word3 = header.keptWords[2];
    def.cardSize = header.cardSize;

    std::span<const std::uint8_t> name;
    if (!definition_layout::ReadText(in, name)) {
        return false;
    }
    // The array starts zeroed, so a short name ends up padded, and a longer one is cut to
    // kNameSize bytes.
    std::copy_n(name.begin(), std::min(name.size(), GameDefinition::kNameSize), def.name.begin());

    const auto extras = in.Bytes(header.extraCount);
    // Each byte is widened to one 32-bit value.
    def.extraValues.assign(extras.begin(), extras.end());

    std::span<const std::uint8_t> rules;
    if (!in.Ok() || !definition_layout::ReadText(in, rules)) {
        return false;
    }
    def.rulesText.assign(rules.begin(), rules.end());

    // Every byte must belong to a table: a definition longer than its counts is as damaged as
    // a shorter one.
    if (!ReadTables(in, header, def) || in.Remaining() != 0) {
        return false;
    }
    // References run between tables, so they can be checked only once all tables are loaded.
    if (!IndicesValid(def) || !DealServable(def)) {
        return false;
    }
    for (PileDef& pile : def.piles) {
        ScalePilePosition(pile, def.cardSize, metrics);
    }
    out = std::move(def);
    return true;
}

}  // namespace engine
