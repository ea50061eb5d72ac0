// Which stack of pages to come a book draws on each page.
#include <gtest/gtest.h>

#include "frontend/book/generic_book_screen.h"

namespace {

TEST(BookPages, ThePageEndsThinOutAndStopAtTheLastPage) {
  struct Case {
    int page, count, index;
  };
  const Case cases[] = {
      {0, 15, 0},    // a full book opens on the thickest stack
      {13, 15, 13},  // the page before the last: the thinnest drawn
      {14, 15, -1},  // the last page has none
      {0, 5, 10},    // a short book starts thinner
      {3, 5, 13},    // and ends on the same thinnest stack
      {4, 5, -1},    // its last page
      {0, 1, -1},    // a book of one page
      {0, 20, -1},   // longer than its pictures: none on its first pages
      {5, 20, 0},    // the thickest once the pictures reach
      {18, 20, 13},  // the page before the last
      {19, 20, -1},  // the last page
  };

  for (const Case& c : cases) {
    EXPECT_EQ(BookPageEndIndex(c.page, c.count), c.index) << "page " << c.page << " of " << c.count;
  }
}

}  // namespace
