#pragma once
// RankedBST<T>: an unbalanced binary search tree whose nodes know the size of their subtree, so the
// k-th smallest value is found in one walk from the root (frame-time percentiles read it).
// Equal values go left. Failures raise std::logic_error with the texts below.

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Orvane::Tools::BST {

template <class T>
struct RankedBSTNode {
    explicit RankedBSTNode(T value) : Value(std::move(value)) {}
    T Value;
    std::unique_ptr<RankedBSTNode> Left;
    std::unique_ptr<RankedBSTNode> Right;
    int Count = 1;  // nodes in this subtree, itself included
};

template <class T>
class RankedBST {
public:
    using Node = RankedBSTNode<T>;

    RankedBST() = default;
    RankedBST(RankedBST&&) noexcept = default;
    RankedBST& operator=(RankedBST&&) noexcept = default;
    // Dismantled iteratively: a degenerate tree is as deep as it is large.
    ~RankedBST() {
        std::vector<std::unique_ptr<Node>> pending;
        if (root) pending.push_back(std::move(root));
        while (!pending.empty()) {
            auto node = std::move(pending.back());
            pending.pop_back();
            if (node->Left) pending.push_back(std::move(node->Left));
            if (node->Right) pending.push_back(std::move(node->Right));
        }
    }

    const Node* Root() const { return root.get(); }
    bool IsEmpty() const { return !root; }

    // Nodes in the tree; the tree must not be empty.
    int Count() const {
        if (!root) throw std::logic_error("Tree is empty");
        return root->Count;
    }

    // -1 when empty, else the number of levels below the root.
    int Height() const {
        if (!root) return -1;
        int levels = -1;
        std::deque<const Node*> level{root.get()};
        while (!level.empty()) {
            ++levels;
            for (size_t n = level.size(); n > 0; --n) {
                auto* node = level.front();
                level.pop_front();
                if (node->Left) level.push_back(node->Left.get());
                if (node->Right) level.push_back(node->Right.get());
            }
        }
        return levels;
    }

    // Steps from the root to the first node equal to `value`.
    int GetDepth(const T& value) const {
        int depth = 0;
        for (auto* node = root.get(); node; ++depth) {
            if (node->Value == value) return depth;
            node = node->Value < value ? node->Right.get() : node->Left.get();
        }
        throw std::logic_error("DepthNode NotFound");
    }

    void Insert(T value) {
        auto fresh = std::make_unique<Node>(std::move(value));
        std::unique_ptr<Node>* place = &root;
        while (*place) {
            ++(*place)->Count;
            place = (*place)->Value < fresh->Value ? &(*place)->Right : &(*place)->Left;
        }
        *place = std::move(fresh);
    }

    void Delete(const T& value) { root = Delete(std::move(root), value); }

    // k counted from 1.
    const T& FindKthSmallest(int k) const {
        if (!root || k > root->Count) throw std::logic_error("K is more than tree nodes count");
        if (k < 1) throw std::logic_error("K must be at least 1");
        const Node* node = root.get();
        int rank = Size(node->Left) + 1;
        while (rank != k) {
            if (rank < k) {
                node = node->Right.get();
                rank += Size(node->Left) + 1;
            } else {
                node = node->Left.get();
                rank -= Size(node->Right) + 1;
            }
        }
        return node->Value;
    }

    std::vector<T> InOrder() const {
        std::vector<T> out;
        Walk(root.get(), out, 1);
        return out;
    }
    std::vector<T> PreOrder() const {
        std::vector<T> out;
        Walk(root.get(), out, 0);
        return out;
    }
    std::vector<T> PostOrder() const {
        std::vector<T> out;
        Walk(root.get(), out, 2);
        return out;
    }

    // Every in-order value must be larger than the one before it.
    void AssertValidTree() const {
        auto values = InOrder();
        for (size_t i = 1; i < values.size(); ++i)
            if (!(values[i - 1] < values[i])) throw std::logic_error("Invalid tree");
    }

private:
    static int Size(const std::unique_ptr<Node>& node) { return node ? node->Count : 0; }
    static void Recount(Node& node) { node.Count = Size(node.Left) + Size(node.Right) + 1; }

    static std::unique_ptr<Node> Delete(std::unique_ptr<Node> node, const T& value) {
        if (!node) return node;
        if (value < node->Value) {
            node->Left = Delete(std::move(node->Left), value);
        } else if (node->Value < value) {
            node->Right = Delete(std::move(node->Right), value);
        } else {
            if (!node->Left) return std::move(node->Right);
            if (!node->Right) return std::move(node->Left);
            std::unique_ptr<Node> smallest;
            auto rest = TakeMin(std::move(node->Right), smallest);
            smallest->Right = std::move(rest);
            smallest->Left = std::move(node->Left);
            node = std::move(smallest);
        }
        Recount(*node);
        return node;
    }

    // Removes the smallest node of `node`'s subtree into `smallest`; returns what is left.
    static std::unique_ptr<Node> TakeMin(std::unique_ptr<Node> node, std::unique_ptr<Node>& smallest) {
        if (!node->Left) {
            auto right = std::move(node->Right);
            smallest = std::move(node);
            return right;
        }
        node->Left = TakeMin(std::move(node->Left), smallest);
        Recount(*node);
        return node;
    }

    // order: 0 pre, 1 in, 2 post. Iterative, so a degenerate tree cannot exhaust the stack.
    static void Walk(const Node* top, std::vector<T>& out, int order) {
        struct Frame {
            const Node* node;
            int stage;
        };
        std::vector<Frame> stack;
        if (top) stack.push_back({top, 0});
        while (!stack.empty()) {
            auto& f = stack.back();
            const Node* n = f.node;
            if (f.stage == 0) {
                if (order == 0) out.push_back(n->Value);
                f.stage = 1;
                if (n->Left) stack.push_back({n->Left.get(), 0});
            } else if (f.stage == 1) {
                if (order == 1) out.push_back(n->Value);
                f.stage = 2;
                if (n->Right) stack.push_back({n->Right.get(), 0});
            } else {
                if (order == 2) out.push_back(n->Value);
                stack.pop_back();
            }
        }
    }

    std::unique_ptr<Node> root;
};

}  // namespace Orvane::Tools::BST
