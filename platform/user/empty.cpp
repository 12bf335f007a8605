// Keeps the library non-empty until its pieces land.
