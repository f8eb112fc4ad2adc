/*
 * Runs the game with the parsed arguments; its result becomes the exit code.
 */
#include "app/game_app.h"

int main(int argc, char** argv) { return mirre::run_game(mirre::parse_app_options(argc, argv)); }
