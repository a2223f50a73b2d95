/*
 * Turns one line of text into one answer line for a card game held in game_. Execute splits the
 * line, checks the number of values and hands them as text to a method, which parses them, checks
 * them against the game and calls it. Malformed input answers "error: ...", while a well-formed
 * request the game refuses answers "no" or "none". A game type has to be loaded before a deal or a
 * restore. solution_ keeps the line of the last solve; loading, dealing, restoring and solving
 * again clear it, but moves, taps and undo do not.
 */
#include "cli/command_driver.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "games/builtin_definitions.h"
#include "solver/solver.h"

namespace cli {

namespace {

constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";

// The words are views into the line, so they are good only as long as the caller's text. Runs of
// spaces and tabs count as one gap and give no empty words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// A decimal number without sign; numbers too large for 64 bits read as the largest value, so
// that they are simply "not below the count".
std::optional<std::uint64_t> ParseNumber(std::string_view word) {
    if (word.empty()) {
        return std::nullopt;
    }
    // Every character is checked first, so a sign or a stray letter is refused even in a number
    // that would be too large anyway.
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::uint64_t value = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    // 18446744073709551616, one more than fits, lands here and becomes 18446744073709551615.
    if (failure == std::errc::result_out_of_range) {
        return UINT64_MAX;
    }
    return end == word.data() + word.size() ? std::optional(value) : std::nullopt;
}

std::string BadNumber(std::string_view word) {
    return "error: '" + std::string(word) + "' is not a number";
}

// Two lower-case digits for each byte, high half first: 0x2F gives "2f". ParseHex reads the same
// form back.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

// Takes both letter cases. On a bad digit the bytes before it are already in the vector, so the
// result counts only when this returns true.
bool ParseHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

// Rank then suit, e.g. "10h", "Qs"; suits 1-4 are clubs, diamonds, hearts, spades as the card
// pictures draw them.
std::string CardText(const engine::CardDef& card) {
    static const char* const ranks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                        "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = "?cdhs";
    // Rank 0 reaches the '?' in the table and anything above 13 the one here, so an odd definition
    // still prints. Rank 12 with suit 4 gives "Qs".
    std::string text = card.rank <= 13 ? ranks[card.rank] : "?";
    text.push_back(card.suit <= 4 ? suits[card.suit] : '?');
    return text;
}

}  // namespace

std::string CommandDriver::Execute(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    // Has to come before the lines below: without a first word there is no command, and size() - 1
    // would wrap round.
    if (words.empty()) {
        return "error: empty command";
    }
    const std::string_view command = words[0];
    const std::size_t args = words.size() - 1;
    // Gives the usage error when the number of values is wrong and nothing when it is right, so
    // callers return whatever it holds.
    const auto arity = [&](std::size_t n, const char* usage) -> std::optional<std::string> {
        if (args != n) {
            return std::string("error: usage: ") + usage;
        }
        return std::nullopt;
    };
    struct Unary {
        const char* name;
        const char* usage;
        std::string (CommandDriver::*run)(std::string_view);
    };
    // Commands with exactly one value need just a row here. The methods are called through member
    // pointers on this driver, so the table itself can be static.
    static const Unary unary[] = {
        {"game", "game G (0 to 4)", &CommandDriver::Game},
        {"deal", "deal N (0 draws a number)", &CommandDriver::Deal},
        {"tap", "tap P", &CommandDriver::Tap},
        {"canpick", "canpick C", &CommandDriver::CanPick},
        {"cantap", "cantap P", &CommandDriver::CanTap},
        {"restore", "restore HEX", &CommandDriver::Restore},
    };
    for (const Unary& u : unary) {
        if (command == u.name) {
            if (auto refused = arity(1, u.usage)) {
                return *refused;
            }
            return (this->*u.run)(words[1]);
        }
    }
    if (command == "move" || command == "candrop") {
        if (auto refused = arity(2, command == "move" ? "move C P" : "candrop C P")) {
            return *refused;
        }
        return command == "move" ? Move(words[1], words[2]) : CanDrop(words[1], words[2]);
    }
    if (command == "hint") {
        if (auto refused = arity(1, "hint N")) {
            return *refused;
        }
        return Hint(words[1], false);
    }
    // Not in the table because its value may be left out; the text "10000" then goes through the
    // same parsing as a typed one.
    if (command == "solve") {
        if (args > 1) {
            return "error: usage: solve [MS]";
        }
        return Solve(args == 1 ? words[1] : "10000");
    }
    if (command == "soldb") {
        if (auto refused = arity(1, "soldb G (0 to 4)")) {
            return *refused;
        }
        const auto type = ParseNumber(words[1]);
        if (!type) {
            return BadNumber(words[1]);
        }
        // The number is compared at its full 64 bits before it is narrowed to int. A type out of
        // range becomes an empty span and gets the same "no" as a definition without bytes.
        const auto bytes = *type < kBuiltinDefinitionCount
                               ? BuiltinDefinition(static_cast<int>(*type))
                               : std::span<const std::uint8_t>();
        return bytes.empty() ? kNo : Hex(bytes);
    }
    if (args == 0) {
        if (command == "undo") {
            // The game is asked to undo only when there is a dealt game to work on.
            return game_.HasRunTimePart() && game_.UndoStep() ? "ok" : kNo;
        }
        if (command == "anymove") {
            // The first move found when taps are tried before card moves.
            return Hint("0", true);
        }
        if (command == "won") {
            return game_.IsWon() ? kYes : kNo;
        }
        if (command == "record") {
            return Record();
        }
        if (command == "show") {
            return Show();
        }
        if (command == "solution") {
            return Solution();
        }
    } else if (command == "undo" || command == "anymove" || command == "won" ||
               command == "record" || command == "show" || command == "solution") {
        return "error: usage: " + std::string(command) + " takes no values";
    }
    return "error: unknown command '" + std::string(command) + "'";
}

std::string CommandDriver::Game(std::string_view type) {
    const auto number = ParseNumber(type);
    if (!number) {
        return BadNumber(type);
    }
    // Cleared even when the load below is refused; only text that is not a number leaves it alone.
    solution_.clear();
    // The range test must stay first: it keeps a number outside the table from reaching
    // BuiltinDefinition.
    if (*number >= kBuiltinDefinitionCount ||
        !game_.LoadDefinition(BuiltinDefinition(static_cast<int>(*number)), metrics_)) {
        return kNo;
    }
    return "ok " + game_.Definition().Name();
}

std::string CommandDriver::Deal(std::string_view number) {
    const auto value = ParseNumber(number);
    if (!value) {
        return BadNumber(number);
    }
    // Checked before the cast, which would turn 4294967296 into 0 and so draw a random deal.
    if (*value > UINT32_MAX) {
        return "error: game numbers run from 0 to 4294967295";
    }
    if (!game_.HasDefinition()) {
        return kNo;
    }
    solution_.clear();
    // The answer gives the number NewGame returns, since 0 asks for a drawn one and the caller
    // could not know it otherwise.
    return "ok " + std::to_string(game_.NewGame(static_cast<std::uint32_t>(*value)));
}

std::string CommandDriver::Move(std::string_view card, std::string_view pile) {
    const auto c = ParseNumber(card);
    const auto p = ParseNumber(pile);
    if (!c || !p) {
        // When both values are bad the card is the one named.
        return BadNumber(!c ? card : pile);
    }
    // Card and pile are tested at 64 bits because the casts below keep only 16: 65536 would
    // otherwise be taken for card 0.
    if (!game_.HasRunTimePart() || *c >= game_.CardCount() || *p >= game_.PileCount()) {
        return kNo;
    }
    std::vector<engine::ChangeRecord> changes;
    if (!game_.TryMove(static_cast<std::uint16_t>(*c), static_cast<std::uint16_t>(*p), changes)) {
        return kNo;
    }
    // Run only after a move that succeeded and with the same list, so the number answered is the
    // list's size once the automatic events are done.
    game_.RunAutomaticEvents(changes);
    return "ok " + std::to_string(changes.size());
}

std::string CommandDriver::Tap(std::string_view pile) {
    const auto p = ParseNumber(pile);
    if (!p) {
        return BadNumber(pile);
    }
    if (!game_.HasRunTimePart() || *p >= game_.PileCount()) {
        return kNo;
    }
    // The rest works as in Move: a refused tap changes no piles by automatic events and answers
    // "no".
    std::vector<engine::ChangeRecord> changes;
    if (!game_.RunTapEvent(static_cast<std::uint16_t>(*p), changes)) {
        return kNo;
    }
    game_.RunAutomaticEvents(changes);
    return "ok " + std::to_string(changes.size());
}

// Answers source and destination of the move with that index, counted from 0. Running past the
// last one, an index beyond 32 bits and a missing game all give "none", so a caller can count up
// until it sees that.
std::string CommandDriver::Hint(std::string_view n, bool tapsFirst) {
    const auto index = ParseNumber(n);
    if (!index) {
        return BadNumber(n);
    }
    engine::FoundMove move;
    if (!game_.HasRunTimePart() || *index > UINT32_MAX ||
        !game_.FindMove(static_cast<std::uint32_t>(*index), tapsFirst, move)) {
        return "none";
    }
    return std::to_string(move.source) + " " + std::to_string(move.destination);
}

std::string CommandDriver::CanPick(std::string_view card) {
    const auto c = ParseNumber(card);
    if (!c) {
        return BadNumber(card);
    }
    // Asks without changing the game, and the order of the tests matters: CanPickUp gets only an
    // index that exists.
    return game_.HasRunTimePart() && *c < game_.CardCount() &&
                   game_.CanPickUp(static_cast<std::uint16_t>(*c))
               ? kYes
               : kNo;
}

std::string CommandDriver::CanDrop(std::string_view card, std::string_view pile) {
    const auto c = ParseNumber(card);
    const auto p = ParseNumber(pile);
    if (!c || !p) {
        return BadNumber(!c ? card : pile);
    }
    return game_.HasRunTimePart() && *c < game_.CardCount() && *p < game_.PileCount() &&
                   game_.CanDrop(static_cast<std::uint16_t>(*c), static_cast<std::uint16_t>(*p))
               ? kYes
               : kNo;
}

std::string CommandDriver::CanTap(std::string_view pile) {
    const auto p = ParseNumber(pile);
    if (!p) {
        return BadNumber(pile);
    }
    return game_.HasRunTimePart() && *p < game_.PileCount() &&
                   game_.CanTap(static_cast<std::uint16_t>(*p))
               ? kYes
               : kNo;
}

std::string CommandDriver::Record() const {
    if (!game_.HasRunTimePart()) {
        return kNo;
    }
    return Hex(game_.SavedRecord(0));
}

// Text that is not hexadecimal is an error and leaves the stored solution alone; a record the game
// refuses answers "no" with the solution already cleared.
std::string CommandDriver::Restore(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHex(hex, bytes)) {
        return "error: restore takes the record as pairs of hexadecimal digits";
    }
    // RestoreRecord needs somewhere to put the elapsed time, which this driver does not use.
    std::uint32_t elapsedSeconds = 0;
    solution_.clear();
    return game_.HasDefinition() && game_.RestoreRecord(bytes, elapsedSeconds) ? "ok" : kNo;
}

// Works in two passes: the cards are sorted into their piles by position, then the piles are
// printed. Two piles may read "0: Kh [3c] | 1: -", the second one empty.
std::string CommandDriver::Show() const {
    if (!game_.HasRunTimePart()) {
        return kNo;
    }
    const engine::GameDefinition& definition = game_.Definition();
    // Cards of each pile by position, bottom first.
    std::vector<std::vector<std::string>> piles(game_.PileCount());
    for (std::size_t p = 0; p < piles.size(); ++p) {
        // A negative count is taken as an empty pile; cast straight to size_t it would ask for a
        // huge vector.
        piles[p].resize(static_cast<std::size_t>(
            std::max<int>(0, game_.Pile(static_cast<std::uint16_t>(p)).count)));
    }
    for (std::size_t c = 0; c < game_.CardCount(); ++c) {
        const engine::CardState& state = game_.Card(static_cast<std::uint16_t>(c));
        // Cards on no listed pile, or at a place outside the pile's count, are left out of the
        // picture instead of being written past the end.
        if (state.pile >= piles.size() || state.position < 0 ||
            static_cast<std::size_t>(state.position) >= piles[state.pile].size()) {
            continue;
        }
        const std::string text = CardText(definition.cards[c]);
        piles[state.pile][static_cast<std::size_t>(state.position)] =
            state.faceUp ? text : "[" + text + "]";
    }
    std::string line;
    for (std::size_t p = 0; p < piles.size(); ++p) {
        line += (p == 0 ? "" : " | ") + std::to_string(p) + ":";
        if (!game_.Pile(static_cast<std::uint16_t>(p)).active) {
            line += " (inactive)";
        }
        if (piles[p].empty()) {
            line += " -";
        }
        for (const std::string& card : piles[p]) {
            line += " " + card;
        }
    }
    if (game_.IsWon()) {
        line += " | won";
    }
    return line;
}

std::string CommandDriver::Solve(std::string_view milliseconds) {
    const auto ms = ParseNumber(milliseconds);
    if (!ms) {
        return BadNumber(milliseconds);
    }
    if (*ms > UINT32_MAX) {
        return "error: the budget runs from 0 to 4294967295 ms";
    }
    // Cleared before the search, so an undecided or lost verdict cannot leave an older line to be
    // shown as this one's.
    solution_.clear();
    if (!game_.HasRunTimePart()) {
        return kNo;
    }
    solver::Budget budget;
    // A budget of 0 ms is accepted and handed on as it is.
    budget.time = std::chrono::milliseconds(*ms);
    const solver::Result result = solver::Solve(game_, budget);
    if (result.verdict != solver::Verdict::kWinnable) {
        return solver::VerdictName(result.verdict);
    }
    solution_ = result.line;
    // The number is how many moves and taps the line has; Solution prints them.
    return "winnable " + std::to_string(solution_.size());
}

std::string CommandDriver::Solution() const {
    if (solution_.empty()) {
        return "none";
    }
    std::string line;
    for (const engine::FoundMove& move : solution_) {
        line += line.empty() ? "" : " ";
        // kAny as the destination marks a tap, and the source is then a pile and not a card. A
        // line may read "12:3 tap:0 7:5".
        line += move.destination == engine::kAny
                    ? "tap:" + std::to_string(move.source)
                    : std::to_string(move.source) + ":" + std::to_string(move.destination);
    }
    return line;
}

// Nothing ties this text to Execute, so a new command, another usage or another default budget has
// to be changed in both places. The last line has no line break, which is left to whoever prints
// it.
std::string HelpText() {
    return "Commands (one a line, one answer line each):\n"
           "  game G         load game type G: 0 Fortalis, 1 Penelope's Web, 2 Selective Castle,\n"
           "                 3 Streets and Alleys, 4 Stronghold\n"
           "  deal N         deal game number N (0 draws one)\n"
           "  move C P       move card C (and the cards on it) onto pile P\n"
           "  tap P          tap pile P\n"
           "  undo           take back the last move or tap\n"
           "  hint N         the N-th possible move (SRC DST; DST 65535 is a tap)\n"
           "  anymove        a possible move, taps first, or none\n"
           "  canpick C      may card C be lifted\n"
           "  candrop C P    may card C be put on pile P\n"
           "  cantap P       does tapping pile P do something\n"
           "  won            is the game won\n"
           "  record         the saved-game record, hexadecimal\n"
           "  restore HEX    restore a saved-game record\n"
           "  soldb G        the definition bytes of game type G, hexadecimal\n"
           "  show           the piles, bottom to top; [..] marks a face-down card\n"
           "  solve [MS]     can the game still be won from here (winnable N, lost, undecided);\n"
           "                 MS is the time budget, default 10000\n"
           "  solution       the winning line the last solve found (C:P and tap:P), or none\n"
           "  help           this text\n"
           "Cards are numbered by the game's card table, piles by its pile table.";
}

}  // namespace cli
