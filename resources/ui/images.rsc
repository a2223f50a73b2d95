// Bitmaps and the program icon.
