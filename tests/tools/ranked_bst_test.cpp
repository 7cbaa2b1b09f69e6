// The ranked tree: order statistics, deletion, shape queries and their failure texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tools/ranked_bst.h"

namespace {

using Orvane::Tools::BST::RankedBST;

// Turns an expected exception into text that can be compared; when nothing is thrown, "no failure"
// makes the mismatch visible. Only std::logic_error and types derived from it are caught, so
// another exception still fails the test.
template <class F>
std::string FailureOf(F&& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no failure";
}

// Every node's Count equals the size of its subtree.
template <class Node>
int CheckedCount(const Node* node) {
    if (!node) return 0;
    // Adds up sizes counted afresh, not the children's stored Count, so a wrong value deep in the
    // tree cannot hide one above it.
    int count = CheckedCount(node->Left.get()) + CheckedCount(node->Right.get()) + 1;
    EXPECT_EQ(node->Count, count);
    return count;
}

TEST(RankedBST, SmallTreeRanksDeletesAndReportsItsFailures) {
    RankedBST<float> tree;
    EXPECT_EQ(tree.Height(), -1);
    EXPECT_EQ(FailureOf([&] { tree.FindKthSmallest(1); }), "K is more than tree nodes count");
    // 3 becomes the root, 1 goes to its left and 2 to the right of 1. Height and depth count
    // edges, so both are 2 for this chain.
    for (float v : {3.0f, 1.0f, 2.0f}) tree.Insert(v);
    EXPECT_EQ(tree.FindKthSmallest(1), 1.0f);
    EXPECT_EQ(tree.FindKthSmallest(2), 2.0f);
    EXPECT_EQ(tree.FindKthSmallest(3), 3.0f);
    EXPECT_EQ(FailureOf([&] { tree.FindKthSmallest(4); }), "K is more than tree nodes count");
    EXPECT_EQ(tree.Height(), 2);
    EXPECT_EQ(tree.GetDepth(2.0f), 2);
    EXPECT_EQ(FailureOf([&] { tree.GetDepth(7.0f); }), "DepthNode NotFound");
    EXPECT_EQ(tree.PreOrder(), (std::vector<float>{3, 1, 2}));
    EXPECT_EQ(tree.PostOrder(), (std::vector<float>{2, 1, 3}));
    EXPECT_NO_THROW(tree.AssertValidTree());

    // With 2 gone, 3 moves from third smallest to second.
    tree.Delete(2.0f);
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.FindKthSmallest(2), 3.0f);
    tree.Delete(42.0f);  // absent: nothing changes
    EXPECT_EQ(tree.Count(), 2);
}

TEST(RankedBST, EqualValuesGoLeftAndAreRankedLikeAnyOther) {
    RankedBST<float> tree;
    // Each equal value lands below the last one on the left, so 1200 inserts make a single chain
    // with 1199 edges.
    for (int i = 0; i < 1200; ++i) tree.Insert(0.5f);
    EXPECT_EQ(tree.FindKthSmallest(600), 0.5f);
    EXPECT_EQ(tree.Count(), 1200);
    EXPECT_EQ(tree.Height(), 1199);
    EXPECT_EQ(tree.Root()->Right, nullptr);
    // Insert and ranking accept duplicates, but the validity check rejects this tree.
    EXPECT_EQ(FailureOf([&] { tree.AssertValidTree(); }), "Invalid tree");
}

TEST(RankedBST, RandomInsertsAndDeletesMatchASortedList) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0f, 100.0f);
    RankedBST<float> tree;
    std::vector<float> reference;
    for (int i = 0; i < 600; ++i) {
        float v = value(random);
        tree.Insert(v);
        reference.push_back(v);
    }
    // Shuffling makes the deletion order independent of the insertion order; the loop then removes
    // the same 300 values from both sides.
    std::shuffle(reference.begin(), reference.end(), random);
    for (int i = 0; i < 300; ++i) {
        tree.Delete(reference.back());
        reference.pop_back();
    }
    std::sort(reference.begin(), reference.end());
    // This has to stop the test, because the rank loop below indexes reference by the tree's
    // count.
    ASSERT_EQ(tree.Count(), static_cast<int>(reference.size()));
    EXPECT_EQ(CheckedCount(tree.Root()), tree.Count());
    EXPECT_EQ(tree.InOrder(), reference);
    // Ranks start at one and indices at zero. Steps of 17 over 300 values check 18 ranks, from 1
    // to 290.
    for (int k = 1; k <= tree.Count(); k += 17) EXPECT_EQ(tree.FindKthSmallest(k), reference[k - 1]) << "k=" << k;
    EXPECT_NO_THROW(tree.AssertValidTree());
}

}  // namespace
