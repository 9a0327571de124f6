// Placeholder translation unit until the hut sources are listed.
