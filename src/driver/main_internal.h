// The round loop's parts, for the tests and the benchmark that play one round alone.
#pragma once

// One round of the loop: bet, handle, spin, deal, hold and draw, settlement, result, a key.
void playRound();

// An empty loop of 3 x handleSpeed passes at the start of every round.
void roundStartPause();
