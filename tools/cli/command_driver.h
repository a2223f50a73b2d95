// The command language of patiora-cli: one command line in, one answer line out, over one
// SolitaireGame with the built-in definitions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/card_metrics.h"
#include "engine/solitaire_game.h"

namespace cli {

class CommandDriver {
  public:
    explicit CommandDriver(const engine::CardMetrics& metrics) : metrics_(metrics) {}

    // Carries out one command and gives its answer, without a line break. Anything that is not
    // a command of the language answers "error: ...".
    std::string Execute(std::string_view line);

  private:
    std::string Game(std::string_view type);
    std::string Deal(std::string_view number);
    std::string Move(std::string_view card, std::string_view pile);
    std::string Tap(std::string_view pile);
    std::string Hint(std::string_view n, bool tapsFirst);
    std::string CanPick(std::string_view card);
    std::string CanDrop(std::string_view card, std::string_view pile);
    std::string CanTap(std::string_view pile);
    std::string Record() const;
    std::string Restore(std::string_view hex);
    std::string Show() const;
    std::string Solve(std::string_view milliseconds);
    std::string Solution() const;

    engine::CardMetrics metrics_;
    engine::SolitaireGame game_;
    // The line the last solve found, when it found one.
    std::vector<engine::FoundMove> solution_;
};

// The help text of an interactive session, several lines.
std::string HelpText();

}  // namespace cli
