// Placeholder translation unit until the search sources are listed.
