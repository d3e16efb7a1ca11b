"""Program images for the lockstep runs: random ones drawn from the instruction forms, straight
lines of operations over random register values, and words that no instruction group claims;
and the two files a program is given to the core and to nuvrasim in (.mem and .coe).

Every image is 256 words, a list of ints, made from a fixed seed so a failure can be run again.
"""

import random

# The ten shift and rotate codes (last two digits of D X 0 c).
SHIFT_CODES = [0x0E, 0x0F, 0x0A, 0x08, 0x0C, 0x06, 0x07, 0x04, 0x00, 0x02]
# JUMP, CALL and RETURN: the first two digits (JUMP, CALL) or the whole word (RETURN), each
# unconditional and with Z, NZ, C, NC.
JUMPS = [0x81, 0x91, 0x95, 0x99, 0x9D]
CALLS = [0x83, 0x93, 0x97, 0x9B, 0x9F]
RETURNS = [0x8080, 0x9080, 0x9480, 0x9880, 0x9C80]
ENABLE_INTERRUPT, DISABLE_INTERRUPT = 0x8030, 0x8010
RETURNI_ENABLE, RETURNI_DISABLE = 0x80F0, 0x80D0
# Words in the ranges of the groups that none of them claims.
UNCLAIMED = [0x8000, 0x8480, 0x8200, 0x8500, 0x85FF, 0x8050, 0x80E0, 0x9010, 0x9280,
             0xC38F, 0xC0F9, 0xD501, 0xD510, 0xD00D, 0xF121, 0xFFFF, 0xB12F, 0xB001]


def data_constant(r):
    return r.randrange(8) << 12 | r.randrange(16) << 8 | r.randrange(256)


def data_register(r):
    return 0xC000 | r.randrange(16) << 8 | r.randrange(16) << 4 | r.randrange(8)


def shift(r):
    return 0xD000 | r.randrange(16) << 8 | r.choice(SHIFT_CODES)


def port(r, direct, indirect):
    if r.random() < 0.5:
        return direct << 12 | r.randrange(16) << 8 | r.randrange(256)
    return indirect << 12 | r.randrange(16) << 8 | r.randrange(16) << 4


def output(r):
    return port(r, 0xE, 0xF)


def input_(r):
    return port(r, 0xA, 0xB)


def jump(r):
    return r.choice(JUMPS) << 8 | r.randrange(256)


def call(r):
    return r.choice(CALLS) << 8 | r.randrange(256)


def return_(r):
    return r.choice(RETURNS)


def returni(r):
    return r.choice([RETURNI_ENABLE, RETURNI_DISABLE])


def unclaimed(r):
    return r.choice(UNCLAIMED)


# (form, weight): every group, ENABLE INTERRUPT and RETURNI ENABLE frequent, unclaimed words 1 %.
RANDOM_FORMS = [
    (data_constant, 18), (data_register, 14), (shift, 12), (output, 6), (input_, 6),
    (jump, 9), (call, 7), (return_, 7),
    (lambda r: ENABLE_INTERRUPT, 14), (lambda r: DISABLE_INTERRUPT, 2),
    (lambda r: RETURNI_ENABLE, 8), (lambda r: RETURNI_DISABLE, 2),
    (unclaimed, 1),
]
STRAIGHT_FORMS = [(data_constant, 30), (data_register, 30), (shift, 25), (output, 5), (input_, 5),
                  (lambda r: ENABLE_INTERRUPT, 5)]


def draw(r, forms):
    total = sum(weight for _, weight in forms)
    pick = r.randrange(total)
    for form, weight in forms:
        if pick < weight:
            return form(r)
        pick -= weight
    raise AssertionError("weights")


def random_image(seed):
    """Words of every form, code at FF: an interrupt lands on a claimed word there."""
    r = random.Random(seed)
    words = [draw(r, RANDOM_FORMS) for _ in range(256)]
    words[0xFF] = draw(r, [f for f in RANDOM_FORMS if f[0] is not unclaimed] +
                       [(lambda r: RETURNI_ENABLE, 20)])
    return words


def straight_line_image(seed):
    """Sixteen LOADs of random values, then data, shift and port operations that run on to FF
    and roll over to 00; interrupts come back from FF with RETURNI ENABLE."""
    r = random.Random(seed)
    words = [i << 8 | r.randrange(256) for i in range(16)]
    words[1] = ENABLE_INTERRUPT
    words += [draw(r, STRAIGHT_FORMS) for _ in range(16, 255)]
    words.append(RETURNI_ENABLE)
    return words


def unclaimed_images():
    """(name, words, interrupts): each unclaimed word runs again at its address: at the start,
    after a CALL (and again after an interrupt's RETURNI ENABLE brings the run back to it), and
    at FF, where an interrupt took the run."""
    images = []
    for word in UNCLAIMED:
        at_start = [0] * 256
        at_start[0] = word
        images.append((f"unclaimed_{word:04X}_at_start", at_start, [3]))
        # 00 LOAD s0,5A; 01 ADD s0,s0; 02 ENABLE INTERRUPT; 03 CALL 10; 10 the word; FF RETURNI
        # ENABLE: interrupts after steps 6 and 9 take the run to FF and back to 10.
        after_call = [0] * 256
        after_call[0:4] = [0x005A, 0xC004, ENABLE_INTERRUPT, 0x8310]
        after_call[0x10] = word
        after_call[0xFF] = RETURNI_ENABLE
        images.append((f"unclaimed_{word:04X}_after_call", after_call, [6, 9]))
        # 00 ENABLE INTERRUPT; 01 JUMP 01; FF the word, reached by the interrupt after step 3.
        at_ff = [0] * 256
        at_ff[0:2] = [ENABLE_INTERRUPT, 0x8101]
        at_ff[0xFF] = word
        images.append((f"unclaimed_{word:04X}_at_ff", at_ff, [3, 6]))
    return images


def write_mem(words, path):
    with open(path, "w") as f:
        f.writelines(f"{w:04X}\n" for w in words)


def write_coe(words, name, path):
    """The .coe as the assembler writes it: five header lines, the vector's name, sixteen lines
    of sixteen words, CR LF line ends."""
    lines = [f"Component_Name={name};", "Data_width=16;", "Depth=256;", "Radix=16;",
             "Default_Data=0000;", "Memory_Initialization_Vector="]
    for row in range(16):
        chunk = ", ".join(f"{w:04X}" for w in words[row * 16:row * 16 + 16])
        lines.append(chunk + (";" if row == 15 else ", "))
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())
