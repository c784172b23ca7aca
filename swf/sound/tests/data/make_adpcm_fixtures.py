import math, random, struct, subprocess, sys

INDEX = {2: [-1, 2], 3: [-1, -1, 2, 4], 4: [-1, -1, -1, -1, 2, 4, 6, 8],
         5: [-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16]}
STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
         97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
         796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
         4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
         20350, 22385, 24623, 27086, 29794, 32767]

class Bits:
    def __init__(s): s.bits = []
    def put(s, v, n):
        for i in range(n - 1, -1, -1): s.bits.append((v >> i) & 1)
    def bytes(s):
        b = s.bits + [0] * (-len(s.bits) % 8)
        return bytes(int(''.join(map(str, b[i:i + 8])), 2) for i in range(0, len(b), 8))

def step_once(sample, index, code, bits):
    sign = 1 << (bits - 1)
    step = STEPS[index]
    diff = step >> (bits - 1)
    bit, part = 1 << (bits - 2), step
    while bit:
        if code & bit: diff += part
        bit >>= 1; part >>= 1
    sample = sample - diff if code & sign else sample + diff
    sample = max(-32768, min(32767, sample))
    index = max(0, min(88, index + INDEX[bits][code & (sign - 1)]))
    return sample, index

def encode(channels, bits, frames, signal, randomCodes, seed):
    rnd = random.Random(seed)
    out = Bits(); out.put(bits - 2, 2)
    state = [[0, 0] for _ in range(channels)]
    for start in range(0, frames, 4096):
        n = min(4096, frames - start)
        for c in range(channels):
            s0 = signal(start, c)
            idx = rnd.randrange(64) if randomCodes else state[c][1]
            state[c] = [s0, min(idx, 63)]
            out.put(s0 & 0xFFFF, 16); out.put(state[c][1], 6)
        for i in range(1, n):
            for c in range(channels):
                if randomCodes:
                    code = rnd.randrange(1 << bits)
                else:
                    want = signal(start + i, c)
                    code = min(range(1 << bits), key=lambda k: abs(step_once(state[c][0], state[c][1], k, bits)[0] - want))
                state[c] = list(step_once(state[c][0], state[c][1], code, bits))
                out.put(code, bits)
    return out.bytes()

def flv(data, rateCode, stereo):
    body = bytes([0x10 | rateCode << 2 | 0x02 | stereo]) + data
    tag = bytes([8]) + len(body).to_bytes(3, 'big') + b'\0\0\0\0' + b'\0\0\0' + body
    return b'FLV\x01\x04\x00\x00\x00\x09' + b'\0\0\0\0' + tag + (len(tag)).to_bytes(4, 'big')

cases = [
    ('adpcm_mono_4bit', 1, 4, 4600, 2, False),
    ('adpcm_stereo_3bit', 2, 3, 4400, 1, False),
    ('adpcm_stereo_5bit_random', 2, 5, 4300, 3, True),
    ('adpcm_mono_2bit_random', 1, 2, 4500, 1, True),
]
for name, channels, bits, frames, rateCode, randomCodes in cases:
    rate = [5512, 11025, 22050, 44100][rateCode]
    sig = lambda i, c: int(11000 * math.sin(2 * math.pi * (440 + 220 * c) * i / rate) + 3000 * math.sin(2 * math.pi * 3100 * i / rate))
    data = encode(channels, bits, frames, sig, randomCodes, hash(name) & 0xFFFF)
    open(name + '.swfsound', 'wb').write(data)
    open(name + '.flv', 'wb').write(flv(data, rateCode, 1 if channels == 2 else 0))
    subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', name + '.flv', '-f', 's16le', '-acodec', 'pcm_s16le', name + '.s16'], check=True)
    ref = open(name + '.s16', 'rb').read()
    print(name, len(data), 'bytes;', len(ref) // 2 // channels, 'frames decoded by ffmpeg; wanted', frames)
