/*
 * Defines the chain's static head, which starts out null.
 */
#include "heap/HeapChain.h"

namespace Quorvalin::Bench {

std::shared_ptr<HeapLink> HeapChain::sHead;

}  // namespace Quorvalin::Bench
