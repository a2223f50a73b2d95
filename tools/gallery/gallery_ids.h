// Resource and control ids of the gallery, as gallery.rsc names them.
#pragma once

namespace gallery {

// Menu bars and their menus.
constexpr int kIconBar = 300;
constexpr int kSoftkeyBar = 301;
constexpr int kOptionsBar = 302;
constexpr int kRulesBar = 303;
constexpr int kMenuStripQvga = 500;
constexpr int kMenuStripVga = 501;
constexpr int kMenuStripImages = 4;

// Dialog templates.
constexpr int kOptionsDialog = 400;
constexpr int kRulesDialog = 401;

// Controls of the options dialog.
constexpr int kTitle = 2000;
constexpr int kGameType = 2002;
constexpr int kTimedGame = 2003;
constexpr int kTimeLimit = 2005;
constexpr int kBackground = 2007;
constexpr int kDefaults = 2008;
constexpr int kSkins = 2009;
constexpr int kBestTimes = 2010;
constexpr int kTabs = 2012;

// Commands.
constexpr int kHelpCommand = 9;  // "Help…" of the options dialog's menu: the rules page
constexpr int kDefaultsCommand = 41001;

}  // namespace gallery
