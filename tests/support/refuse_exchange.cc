#include "tests/support/refuse_exchange.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace {

// The audit architecture of the system calls this program makes: a filter
// first checks it, since call numbers differ between architectures.
#if defined(__x86_64__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_ARM;
#elif defined(__s390x__)
constexpr std::uint32_t Architecture = AUDIT_ARCH_S390X;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint32_t Architecture = AUDIT_ARCH_PPC64LE;
#elif defined(__mips__) && defined(_ABI64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint32_t Architecture = AUDIT_ARCH_MIPSEL64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t Architecture = AUDIT_ARCH_RISCV64;
#else
constexpr std::uint32_t Architecture = 0;  // none known: no filter
#endif

// Where the low 32 bits of renameat2's fifth argument, its flags, lie in the
// filter's data: each argument is 64 bits in the machine's byte order.
constexpr std::uint32_t FlagsOffset =
    offsetof(seccomp_data, args[4]) + (std::endian::native == std::endian::big ? 4 : 0);

}  // namespace

bool RefuseRenameExchange() {
    if (Architecture == 0) return false;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FlagsOffset),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_EXCHANGE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
