// widgets/Graph.h
//
// A directed graph with float edge weights over nodes of any type that compares with ==,
// and the small holders Pair and Triplet (a Triplet of from, to and weight is an edge).
//
// The weights are a dense n x n matrix, row = from, column = to, every entry starting at
// -1: an edge exists exactly where the entry is 0 or more. Adding a node copies the whole
// matrix and a shortest-path search is quadratic, so the graph suits small node counts.
// Lookups by node never fail (an absent node gives -1, 0, false or no path); lookups by an
// index outside the graph give an empty answer and a warning in the log.
#pragma once

#include <concepts>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

template <typename A, typename B>
struct Pair {
    Pair() = default;
    Pair(A first, B second) : First(std::move(first)), Second(std::move(second)) {}
    A First{};
    B Second{};
};

template <typename A, typename B, typename C>
struct Triplet {
    Triplet() = default;
    Triplet(A first, B second, C third) : First(std::move(first)), Second(std::move(second)), Third(std::move(third)) {}
    A First{};
    B Second{};
    C Third{};
};

template <typename T>
class Graph {
public:
    using Edge = Triplet<T, T, float>;

    int GetNumberOfNodes() const { return static_cast<int>(nodes.size()); }
    // The number of rows of the weight matrix, which is the number of nodes (not of edges).
    int GetNumberOfEdges() const { return static_cast<int>(nodes.size()); }
    const std::vector<T>& GetNodes() const { return nodes; }
    // The node at the index; a default node (and a warning) for an index outside the graph.
    T GetNode(int index) const;
    int GetNodeIndex(const T& node) const;   // the first equal node in insertion order, or -1
    bool IsInGraph(const T& node) const { return GetNodeIndex(node) != -1; }

    int AddNode(const T& node);                    // 1 when added, 0 when an equal node is present
    int AddNodes(const std::vector<T>& nodesToAdd);   // how many were added
    // 1 when both nodes are present and the weight was set, else 0 and nothing changes. A
    // weight below 0 removes the edge; 0 is an edge; a node may have an edge to itself.
    int AddEdge(const T& from, const T& to, float weight);
    int AddEdge(const Edge& edge) { return AddEdge(edge.First, edge.Second, edge.Third); }
    int AddEdges(const std::vector<Edge>& edges);
    int AddDoubleEdge(const T& a, const T& b, float weight) { return AddEdge(a, b, weight) + AddEdge(b, a, weight); }
    bool HasEdge(const T& from, const T& to) const;

    // The indices with an edge from the node, ascending, its own index included when it has
    // a self-edge; empty for an index outside the graph.
    std::vector<int> GetNeighbours(int index) const;
    // The other nodes with an edge from this one, in insertion order; empty when it is absent.
    std::vector<T> GetItemNeighbours(const T& node) const;
    // The nodes of a cheapest path, both ends included (Dijkstra's algorithm). None when
    // either node is absent, the goal cannot be reached, or both are the same node. Of two
    // paths of equal cost the one found first stays: a node's cost is replaced only by a
    // strictly lower one, and of equally cheap open nodes the lowest index is taken first.
    std::optional<std::vector<T>> ShortestPath(const T& from, const T& to) const;
    // The nodes' texts joined by " -> "; a null node contributes an empty text.
    static std::string GetPathAsString(const std::vector<T>& path);

private:
    float GetEdgeWeight(const T& from, const T& to) const;   // -1 when either node is absent
    // By index; named apart from HasEdge so that a graph of integers has no ambiguous call.
    bool HasEdgeAt(int from, int to) const;
    bool IsIndex(int index) const { return index >= 0 && index < GetNumberOfNodes(); }
    float& Weight(int from, int to) { return weights[static_cast<size_t>(from) * nodes.size() + static_cast<size_t>(to)]; }
    float Weight(int from, int to) const { return weights[static_cast<size_t>(from) * nodes.size() + static_cast<size_t>(to)]; }
    template <typename U> static std::string NodeText(const U& node);

    std::vector<T> nodes;
    std::vector<float> weights;   // row-major, nodes.size() squared entries; empty without nodes
};

// ---- templates ----

template <typename T>
T Graph<T>::GetNode(int index) const {
    if (IsIndex(index)) return nodes[static_cast<size_t>(index)];
    engine::Log::Warning("Graph: no node at index " + std::to_string(index));
    return T{};
}

template <typename T>
int Graph<T>::GetNodeIndex(const T& node) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (node == nodes[i]) return static_cast<int>(i);
    return -1;
}

template <typename T>
int Graph<T>::AddNode(const T& node) {
    if (IsInGraph(node)) return 0;
    const size_t n = nodes.size();
    std::vector<float> grown((n + 1) * (n + 1), -1.f);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) grown[i * (n + 1) + j] = weights[i * n + j];
    nodes.push_back(node);
    weights = std::move(grown);
    return 1;
}

template <typename T>
int Graph<T>::AddNodes(const std::vector<T>& nodesToAdd) {
    int added = 0;
    for (const T& node : nodesToAdd) added += AddNode(node);
    return added;
}

template <typename T>
int Graph<T>::AddEdge(const T& from, const T& to, float weight) {
    const int i = GetNodeIndex(from), j = GetNodeIndex(to);
    if (i == -1 || j == -1) return 0;
    Weight(i, j) = weight;
    return 1;
}

template <typename T>
int Graph<T>::AddEdges(const std::vector<Edge>& edges) {
    int added = 0;
    for (const Edge& edge : edges) added += AddEdge(edge);
    return added;
}

template <typename T>
float Graph<T>::GetEdgeWeight(const T& from, const T& to) const {
    const int i = GetNodeIndex(from), j = GetNodeIndex(to);
    return i == -1 || j == -1 ? -1.f : Weight(i, j);
}

template <typename T>
bool Graph<T>::HasEdgeAt(int from, int to) const {
    return IsIndex(from) && IsIndex(to) && Weight(from, to) >= 0.f;
}

template <typename T>
bool Graph<T>::HasEdge(const T& from, const T& to) const {
    const int i = GetNodeIndex(from), j = GetNodeIndex(to);
    return i != -1 && j != -1 && HasEdgeAt(i, j);
}

template <typename T>
std::vector<int> Graph<T>::GetNeighbours(int index) const {
    std::vector<int> out;
    if (!IsIndex(index)) {
        engine::Log::Warning("Graph: no node at index " + std::to_string(index));
        return out;
    }
    for (int j = 0; j < GetNumberOfNodes(); ++j)
        if (HasEdgeAt(index, j)) out.push_back(j);
    return out;
}

template <typename T>
std::vector<T> Graph<T>::GetItemNeighbours(const T& node) const {
    std::vector<T> out;
    const int i = GetNodeIndex(node);
    if (i == -1) return out;
    for (int j = 0; j < GetNumberOfNodes(); ++j) {
        const T& other = nodes[static_cast<size_t>(j)];
        if (other == node) continue;
        if (HasEdgeAt(i, j)) out.push_back(other);
    }
    return out;
}

template <typename T>
std::optional<std::vector<T>> Graph<T>::ShortestPath(const T& from, const T& to) const {
    const int s = GetNodeIndex(from), g = GetNodeIndex(to);
    if (s == -1 || g == -1) return std::nullopt;
    const int n = GetNumberOfNodes();
    constexpr float kFar = std::numeric_limits<float>::max();
    std::vector<float> distance(static_cast<size_t>(n), kFar);
    std::vector<int> previous(static_cast<size_t>(n), -1);
    std::vector<int> open(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) open[static_cast<size_t>(i)] = i;
    distance[static_cast<size_t>(s)] = 0.f;

    while (!open.empty()) {
        size_t pick = 0;
        float minimum = kFar;
        for (size_t k = 0; k < open.size(); ++k) {
            const float d = distance[static_cast<size_t>(open[k])];
            if (d < minimum) {
                minimum = d;
                pick = k;
            }
        }
        const int u = open[pick];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        for (const int j : GetNeighbours(u)) {
            const float alt = distance[static_cast<size_t>(u)] + Weight(u, j);
            if (alt < distance[static_cast<size_t>(j)]) {
                distance[static_cast<size_t>(j)] = alt;
                previous[static_cast<size_t>(j)] = u;
            }
        }
    }

    // The walk back ends: with no negative weight, a node's predecessor was set from a
    // node whose cost was no higher, and only a strictly lower cost replaces one, so the
    // predecessors form no cycle.
    std::vector<int> reversed{g};
    for (int at = g;;) {
        at = previous[static_cast<size_t>(at)];
        if (at == -1) return std::nullopt;
        if (at == s) break;
        reversed.push_back(at);
    }
    reversed.push_back(s);
    std::vector<T> path;
    path.reserve(reversed.size());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) path.push_back(nodes[static_cast<size_t>(*it)]);
    return path;
}

template <typename T>
std::string Graph<T>::GetPathAsString(const std::vector<T>& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i) out += " -> ";
        out += NodeText(path[i]);
    }
    return out;
}

template <typename T>
template <typename U>
std::string Graph<T>::NodeText(const U& node) {
    if constexpr (std::is_pointer_v<U>) {
        if (!node) return "";
        if constexpr (std::is_convertible_v<U, std::string_view>) return std::string(node);
        else return NodeText(*node);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return std::string(std::string_view(node));
    } else if constexpr (requires { node.operator->(); } || requires { node.has_value(); }) {
        if (!node) return "";
        return NodeText(*node);
    } else if constexpr (std::is_integral_v<U>) {
        return std::to_string(node);
    } else {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << node;
        return out.str();
    }
}
