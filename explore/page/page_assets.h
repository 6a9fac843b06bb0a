// The page's HTML, with its style and script and their hashes in its
// Content-Security-Policy, made at build time from explore/page/ by
// page/embed.cmake: the text before the page's data and the text after it.
#ifndef EXPLORE_PAGE_ASSETS_H
#define EXPLORE_PAGE_ASSETS_H

extern const char* const kPageBeforeData;
extern const char* const kPageAfterData;

#endif  // EXPLORE_PAGE_ASSETS_H
