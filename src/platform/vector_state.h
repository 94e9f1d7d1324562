#pragma once
// The processor's vector-register state between outside code and our computations.

// Clears the upper halves of the AVX registers (nothing on a processor without AVX).
// Qt's drawing and widget code leaves them in use; until they are cleared, every scalar
// SSE instruction of our code merges into them and the geometry runs about three times
// slower. Cheap: call it where a long computation starts.
void ClearUpperVectorState();
