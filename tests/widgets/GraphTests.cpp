#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "widgets/Graph.h"

namespace {
using Strings = std::vector<std::string>;

Graph<std::string> Abc() {
    Graph<std::string> g;
    g.AddNodes({"A", "B", "C"});
    return g;
}
} // namespace

TEST(Graph, OfTwoEquallyCheapPathsTheFirstFoundStays) {
    Graph<std::string> g = Abc();
    EXPECT_EQ(g.AddEdges({{"A", "B", 1}, {"B", "C", 1}, {"A", "C", 2}}), 3);
    const auto path = g.ShortestPath("A", "C");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (Strings{"A", "C"}));
    EXPECT_EQ(Graph<std::string>::GetPathAsString(*path), "A -> C");

    g.AddEdge("A", "C", 2.5f);   // now strictly dearer than through B
    EXPECT_EQ(g.ShortestPath("A", "C"), (Strings{"A", "B", "C"}));
}

TEST(Graph, EquallyCheapOpenNodesAreTakenInInsertionOrder) {
    // S reaches G through X or through Y at the same cost; whichever middle node was added
    // first is taken first and sets G's predecessor.
    for (const Strings& order : {Strings{"S", "X", "Y", "G"}, Strings{"S", "Y", "X", "G"}}) {
        Graph<std::string> g;
        g.AddNodes(order);
        g.AddEdges({{"S", "X", 1}, {"S", "Y", 1}, {"X", "G", 1}, {"Y", "G", 1}});
        EXPECT_EQ(g.ShortestPath("S", "G"), (Strings{"S", order[1], "G"}));
    }
}

TEST(Graph, ShortestPathIsNoneWithoutARealPath) {
    Graph<std::string> g = Abc();
    g.AddNode("D");
    g.AddEdges({{"A", "B", 1}, {"B", "A", 1}, {"C", "B", 4}, {"A", "A", 0}});
    EXPECT_EQ(g.ShortestPath("A", "A"), std::nullopt);   // a node to itself, even with a self-edge
    EXPECT_EQ(g.ShortestPath("A", "C"), std::nullopt);   // C has no incoming edge
    EXPECT_EQ(g.ShortestPath("A", "D"), std::nullopt);   // D has no edge at all
    EXPECT_EQ(g.ShortestPath("A", "Z"), std::nullopt);
    EXPECT_EQ(g.ShortestPath("Z", "A"), std::nullopt);
    EXPECT_EQ(g.ShortestPath("C", "A"), (Strings{"C", "B", "A"}));

    g.AddEdge("B", "A", -1);   // removed
    EXPECT_EQ(g.ShortestPath("C", "A"), std::nullopt);
    g.AddEdge("B", "A", 0);    // a weight of 0 is an edge
    EXPECT_EQ(g.ShortestPath("C", "A"), (Strings{"C", "B", "A"}));
}

TEST(Graph, NodesAndEdgesAreAddedOnlyBetweenKnownNodes) {
    Graph<std::string> g;
    EXPECT_EQ(g.GetNumberOfEdges(), 0);
    EXPECT_EQ(g.AddNodes({"A", "A", "B"}), 2);
    EXPECT_EQ(g.AddNode("A"), 0);
    EXPECT_EQ(g.GetNodes(), (Strings{"A", "B"}));
    EXPECT_EQ(g.GetNodeIndex("B"), 1);
    EXPECT_EQ(g.GetNodeIndex("Z"), -1);
    EXPECT_TRUE(g.IsInGraph("A"));
    EXPECT_FALSE(g.IsInGraph("Z"));

    EXPECT_EQ(g.AddEdge("A", "B", 0), 1);
    EXPECT_TRUE(g.HasEdge("A", "B"));
    EXPECT_FALSE(g.HasEdge("B", "A"));
    EXPECT_EQ(g.AddEdge("A", "Z", 1), 0);
    EXPECT_FALSE(g.HasEdge("A", "Z"));
    EXPECT_EQ(g.AddDoubleEdge("A", "Z", 1), 0);
    EXPECT_FALSE(g.HasEdge("A", "A"));
    EXPECT_EQ(g.AddEdge(Triplet<std::string, std::string, float>("B", "A", 3)), 1);
    EXPECT_EQ(g.AddEdge("A", "B", -1), 1);   // removes it
    EXPECT_FALSE(g.HasEdge("A", "B"));
    EXPECT_EQ(g.AddEdge("A", "B", std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_FALSE(g.HasEdge("A", "B"));       // not 0 or more: no edge

    // A new node keeps the old entries and starts without edges.
    EXPECT_EQ(g.AddNode("C"), 1);
    EXPECT_TRUE(g.HasEdge("B", "A"));
    EXPECT_FALSE(g.HasEdge("C", "A"));
    EXPECT_FALSE(g.HasEdge("A", "C"));
    EXPECT_EQ(g.AddDoubleEdge("A", "C", 2), 2);
    EXPECT_TRUE(g.HasEdge("C", "A"));
    EXPECT_EQ(g.GetNumberOfNodes(), 3);
    EXPECT_EQ(g.GetNumberOfEdges(), 3);      // the matrix's rows, whatever the edges
}

TEST(Graph, NeighboursByIndexIncludeASelfEdgeAndByNodeLeaveItOut) {
    Graph<std::string> g = Abc();
    g.AddEdges({{"B", "C", 1}, {"B", "B", 1}, {"B", "A", 1}});
    EXPECT_EQ(g.GetNeighbours(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g.GetItemNeighbours("B"), (Strings{"A", "C"}));
    EXPECT_TRUE(g.GetNeighbours(0).empty());
    EXPECT_EQ(g.GetNode(2), "C");

    // Indices and nodes outside the graph give empty answers.
    EXPECT_TRUE(g.GetNeighbours(3).empty());
    EXPECT_TRUE(g.GetNeighbours(-1).empty());
    EXPECT_TRUE(g.GetItemNeighbours("Z").empty());
    EXPECT_EQ(g.GetNode(3), "");
    EXPECT_EQ(g.GetNode(-1), "");
}

TEST(Graph, PathTextsJoinNodeTexts) {
    EXPECT_EQ(Graph<std::string>::GetPathAsString({}), "");
    EXPECT_EQ(Graph<int>::GetPathAsString({3, -1}), "3 -> -1");
    EXPECT_EQ(Graph<const char*>::GetPathAsString({"a", nullptr, "c"}), "a ->  -> c");
}

// Against Floyd-Warshall on random graphs of small whole weights (their float sums are exact).
TEST(Graph, ShortestPathsCostWhatFloydWarshallFinds) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(random() % 9);
        Graph<int> g;
        for (int i = 0; i < n; ++i) g.AddNode(i * 10);
        constexpr float kNone = std::numeric_limits<float>::infinity();
        std::vector<std::vector<float>> cost(n, std::vector<float>(n, kNone));
        std::vector<std::vector<float>> weight = cost;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const unsigned roll = random() % 10;
                if (roll < 4) {
                    const float w = static_cast<float>(random() % 6);
                    g.AddEdge(i * 10, j * 10, w);
                    weight[i][j] = cost[i][j] = w;
                } else if (roll == 4) {
                    g.AddEdge(i * 10, j * 10, -3);   // not an edge
                }
            }
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (cost[i][k] + cost[k][j] < cost[i][j]) cost[i][j] = cost[i][k] + cost[k][j];

        for (int s = 0; s < n; ++s)
            for (int t = 0; t < n; ++t) {
                const auto path = g.ShortestPath(s * 10, t * 10);
                if (s == t || cost[s][t] == kNone) {
                    EXPECT_EQ(path, std::nullopt) << "round " << round << ": " << s << " to " << t;
                    continue;
                }
                ASSERT_TRUE(path) << "round " << round << ": " << s << " to " << t;
                ASSERT_GE(path->size(), 2u);
                EXPECT_EQ(path->front(), s * 10);
                EXPECT_EQ(path->back(), t * 10);
                float total = 0;
                for (size_t k = 1; k < path->size(); ++k) {
                    const float w = weight[(*path)[k - 1] / 10][(*path)[k] / 10];
                    ASSERT_NE(w, kNone) << "round " << round << ": the path uses a missing edge";
                    total += w;
                }
                EXPECT_EQ(total, cost[s][t]) << "round " << round << ": " << s << " to " << t;
            }
    }
}

TEST(Graph, PairAndTripletHoldTheirValues) {
    Pair<int, std::string> p;
    EXPECT_EQ(p.First, 0);
    EXPECT_EQ(p.Second, "");
    p = Pair<int, std::string>(4, "four");
    p.Second += "!";
    EXPECT_EQ(p.First, 4);
    EXPECT_EQ(p.Second, "four!");
    Triplet<std::string, std::string, float> t("A", "B", 1.5f);
    t.Third = 2;
    EXPECT_EQ(t.First + t.Second, "AB");
    EXPECT_EQ(t.Third, 2.f);
    EXPECT_EQ((Triplet<int, int, float>().Third), 0.f);
}
