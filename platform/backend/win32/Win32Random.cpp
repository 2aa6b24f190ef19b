// rand and srand for the Windows build, giving the sequence the GNU C library gives: the scenes
// draw every random choice through rand(), so with this the same seed makes the same scene, frame
// for frame, on both systems (the Windows C library's own generator is a different one, with a
// RAND_MAX of 32767). Linked ahead of the C library, these definitions are the ones the program
// calls.
//
// The generator is the additive lagged Fibonacci one, x[i] = x[i-3] + x[i-31] modulo 2^32, its
// first 31 words seeded by the multiplicative congruential one (16807, modulo 2^31 - 1) and its
// first 310 outputs discarded; each output is the word shifted right by one.
#include <cstdint>
#include <cstdlib>

static_assert(RAND_MAX == 0x7FFF, "the Windows C library's RAND_MAX");

namespace {

class LaggedFibonacci {
public:
    explicit LaggedFibonacci(unsigned seed) { Seed(seed); }

    void Seed(unsigned seed) {
        std::int32_t word = std::int32_t(seed == 0 ? 1 : seed);
        m_words[0] = std::uint32_t(word);
        for (int i = 1; i < kLong; ++i) {
            // 16807 * word mod (2^31 - 1), without overflow (Schrage's method).
            const std::int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            m_words[i] = std::uint32_t(word);
        }
        m_front = kShort;
        m_rear = 0;
        for (int i = 0; i < 10 * kLong; ++i) Next();
    }

    // The ring holds the last 31 words; the new word replaces the one at m_front, adding the
    // one three places behind it (at m_rear).
    std::uint32_t Next() {
        const std::uint32_t word = m_words[m_front] + m_words[m_rear];
        m_words[m_front] = word;
        m_front = (m_front + 1) % kLong;
        m_rear = (m_rear + 1) % kLong;
        return word >> 1;
    }

private:
    static constexpr int kLong = 31;
    static constexpr int kShort = 3;
    std::uint32_t m_words[kLong];
    int m_front = kShort;
    int m_rear = 0;
};

LaggedFibonacci& Generator() {
    static LaggedFibonacci generator(1);  // rand without srand acts as srand(1)
    return generator;
}

}  // namespace

extern "C" {

int __cdecl rand(void) { return int(Generator().Next()); }

void __cdecl srand(unsigned seed) { Generator().Seed(seed); }
}
