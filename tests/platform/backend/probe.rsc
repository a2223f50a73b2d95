// The SDL probe's icon, for the host window's.
icon 101 "../res/icon16.png" "../res/icon32.png"
