/*
 * Checks that looking up an empty name in a new store gives 1.
 */
#include <gtest/gtest.h>

#include "Store.h"

TEST(Store, Empty) {
    tarvin::Store s;
    EXPECT_EQ(tarvin::FindSubject(s, ""), 1);
}
