/*
 * Builds small node trees by hand and checks ownership, callback order, groups and inherited
 * canvas state, without running a frame. Tests about callbacks, groups or layers hang their nodes
 * under a SceneTree root, while those about structure alone use bare nodes on the stack. The
 * parent owns its children, so the raw pointers that make_child returns stay usable for as long as
 * the parent lives. A logging node writes its callbacks to a vector held by the test, which turns
 * their order into a list that can be compared.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

namespace {

// Holds a pointer to a log it doesn't own. Locals are destroyed in reverse order, so the log has
// to be declared before the tree that calls these methods.
struct Logger : mv::Node {
    std::vector<std::string>* log;
    Logger(std::string name, std::vector<std::string>* l) : mv::Node(std::move(name)), log(l) {}
    void _enter_tree() override { log->push_back("enter " + name()); }
    void _exit_tree() override { log->push_back("exit " + name()); }
    void _ready() override { log->push_back("ready " + name()); }
};

TEST(Node, EnterReadyAndExitOrder) {
    std::vector<std::string> log;  // outlives the tree, whose teardown still logs
    mv::SceneTree tree;
    auto a = std::make_unique<Logger>("a", &log);
    // b is attached while a is still outside any tree, so nothing is logged until a is added to
    // the root.
    a->make_child<Logger>("b", &log);
    mv::Node* added = tree.root()->add_child(std::move(a));
    // Enter goes down from the parent and ready comes back up, so b is already ready when a's
    // _ready runs.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "ready b", "ready a"}));
    log.clear();
    added->queue_free();
    // Exit runs child first and inside queue_free itself, as no step is taken before this check.
    EXPECT_EQ(log, (std::vector<std::string>{"exit b", "exit a"}));
    EXPECT_EQ(tree.root()->find_child("a"), nullptr) << "detached at once";
}

TEST(Node, RefusesCyclesAndSecondParents) {
    mv::Node a("a");
    mv::Node* b = a.make_child<mv::Node>("b");
    auto c = std::make_unique<mv::Node>("c");
    EXPECT_EQ(b->make_child<mv::Node>("d")->parent(), b);
    mv::Node* d = a.find_child("d");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(a.reparent(d)) << "a node can't move under its own descendant";
    EXPECT_FALSE(d->reparent(d));
    // With false the search stays among direct children. Null here shows that the refused moves
    // left d under b.
    EXPECT_EQ(a.find_child("d", false), nullptr);
    EXPECT_TRUE(d->reparent(&a));
    EXPECT_EQ(a.find_child("d", false), d);
}

TEST(Node, FindByAnyTextNameDepthFirst) {
    mv::Node root("root");
    mv::Node* x = root.make_child<mv::Node>("x");
    x->make_child<mv::Node>("deck_1 · Média");
    mv::Node* later = root.make_child<mv::Node>("deck_1 · Média");
    EXPECT_EQ(root.find_child("deck_1 · Média"), later)
        << "direct children are checked before descending";
    EXPECT_EQ(root.find_child("missing"), nullptr);
    EXPECT_NE(x->find_child("deck_1 · Média"), nullptr);
}

TEST(Node, MetadataAndGroups) {
    mv::SceneTree tree;
    mv::Node* scene = tree.root()->make_child<mv::Node>("scene");
    mv::Node* a = scene->make_child<mv::Node>("a");
    mv::Node* b = scene->make_child<mv::Node>("b");
    a->set_meta("hand_slot", 2);
    a->set_meta("card_id", "human_0__cuca");
    EXPECT_EQ(a->get_meta("hand_slot").as_int(), 2);
    EXPECT_EQ(a->get_meta("card_id").as_text(), "human_0__cuca");
    // A key that was never set reads as nil instead of failing.
    EXPECT_TRUE(a->get_meta("focus_key").is_nil());
    b->add_to_group("cards");
    // b joined first, yet a comes first in the result below, since members are listed by their
    // place in the tree. Adding a twice changes nothing.
    a->add_to_group("cards");
    a->add_to_group("cards");
    EXPECT_EQ(tree.nodes_in_group("cards"), (std::vector<mv::Node*>{a, b}))
        << "tree order, no duplicates";
    // One removal is enough after two adds: membership is not counted.
    a->remove_from_group("cards");
    EXPECT_EQ(tree.nodes_in_group("cards", scene), (std::vector<mv::Node*>{b}));
}

TEST(Node, VisibleGroupMembersOfTheCurrentScreen) {
    mv::SceneTree tree;
    auto screen = std::make_unique<mv::Node>("screen");
    auto* shown = screen->make_child<mv::Node2D>("shown");
    auto* hidden_parent = screen->make_child<mv::Node2D>("hidden_parent");
    auto* inside_hidden = hidden_parent->make_child<mv::Node2D>("inside_hidden");
    // inside_hidden is never hidden itself; a hidden parent is enough to leave it out.
    hidden_parent->hide();
    shown->add_to_group("cards");
    inside_hidden->add_to_group("cards");
    // Visible and in the group, but outside the current screen, so it must not be returned.
    tree.root()->make_child<mv::Node2D>("elsewhere")->add_to_group("cards");
    tree.change_scene_to_node(std::move(screen));
    EXPECT_EQ(tree.visible_nodes_in_group("cards"), (std::vector<mv::Node*>{shown}));
}

TEST(Node, ReparentKeepsTheLiveNodeAndRerunsEnterNotReady) {
    std::vector<std::string> log;  // outlives the tree, whose teardown still logs
    mv::SceneTree tree;
    mv::Node* left = tree.root()->make_child<mv::Node>("left");
    mv::Node* right = tree.root()->make_child<mv::Node>("right");
    Logger* card = left->make_child<Logger>("card", &log);
    const mv::ObjectId id = card->object_id();
    // Drops the entries from the card's creation, so that only the move is compared.
    log.clear();
    ASSERT_TRUE(card->reparent(right));
    EXPECT_EQ(card->parent(), right);
    EXPECT_EQ(card->object_id(), id);
    EXPECT_EQ(log, (std::vector<std::string>{"exit card", "enter card"}));
}

TEST(Node, MoveToEndAndMoveChild) {
    mv::Node root;
    mv::Node* a = root.make_child<mv::Node>("a");
    mv::Node* b = root.make_child<mv::Node>("b");
    mv::Node* c = root.make_child<mv::Node>("c");
    // The order goes from a, b, c to b, c, a, and moving c to index 0 then gives c, b, a.
    a->move_to_end();
    EXPECT_EQ(root.child(2), a);
    root.move_child(c, 0);
    EXPECT_EQ(root.child(0), c);
    EXPECT_EQ(root.child(1), b);
    EXPECT_EQ(a->index_in_parent(), 2u);
}

TEST(CanvasItem, ZAddsUpUntilAbsoluteAndVisibilityIsInherited) {
    mv::SceneTree tree;
    auto* a = tree.root()->make_child<mv::Node2D>("a");
    auto* b = a->make_child<mv::Node2D>("b");
    auto* c = b->make_child<mv::Node2D>("c");
    a->set_z_index(10);
    b->set_z_index(5);
    c->set_z_index(1);
    EXPECT_EQ(c->effective_z(), 16);
    // An absolute z cuts off everything above b: c drops from 10 + 5 + 1 = 16 to 5 + 1 = 6.
    b->set_z_as_relative(false);
    EXPECT_EQ(c->effective_z(), 6);
    // Out of range on purpose: the setter clamps to the maximum.
    c->set_z_index(99999);
    EXPECT_EQ(c->z_index(), mv::Z_INDEX_MAX);
    a->hide();
    EXPECT_FALSE(c->is_visible_in_tree());
    c->set_as_top_level(true);
    EXPECT_FALSE(c->is_visible_in_tree())
        << "top level leaves the parent's transform, not its visibility";
}

TEST(CanvasItem, GlobalTransformStopsAtTheLayer) {
    mv::SceneTree tree;
    auto* layer = tree.root()->make_child<mv::CanvasLayer>(20);
    layer->set_offset({100, 0});
    auto* a = layer->make_child<mv::Node2D>("a");
    a->set_position({10, 10});
    auto* b = a->make_child<mv::Node2D>("b");
    b->set_position({1, 2});
    // The layer's offset counts as well: 100 + 10 + 1 across and 0 + 10 + 2 down.
    EXPECT_EQ(b->get_global_transform().xform({0, 0}), mv::Vec2(111, 12));
    EXPECT_EQ(b->layer_level(), 20);
    b->set_as_top_level(true);
    // Top level skips a's position but keeps the layer's offset: 100 + 1 and 0 + 2.
    EXPECT_EQ(b->get_global_transform().xform({0, 0}), mv::Vec2(101, 2));
    // Moving the item off the layer forgets the layer.
    a->reparent(tree.root());
    // Only a was moved, but b is asked: descendants have to drop the old layer too.
    EXPECT_EQ(b->layer_level(), 0);
}

}  // namespace
