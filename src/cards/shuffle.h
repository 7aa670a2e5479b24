// SHUFFLE: the spinning windows before a deal.
#pragma once

void spinWindows();
void spinStep(int window);
