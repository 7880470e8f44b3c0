// Decodes the 8-bit RGB/RGBA PNG pictures the browser's screenshots are, into pixels, and
// measures them: the share of pixels a test on the colour picks, and their spread.
'use strict';
const zlib = require('zlib');

function decode(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) {
        throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let value = row[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = value & 255;
    }
    for (let x = 0; x < width; ++x) {
      pixels[(y * width + x) * 4] = line[x * channels];
      pixels[(y * width + x) * 4 + 1] = line[x * channels + 1];
      pixels[(y * width + x) * 4 + 2] = line[x * channels + 2];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(previous);
  }
  return new Picture(width, height, pixels);
}

class Picture {
  constructor(width, height, pixels) {
    this.width = width;
    this.height = height;
    this.pixels = pixels;
  }
  at(x, y) {
    const i = (y * this.width + x) * 4;
    return [this.pixels[i], this.pixels[i + 1], this.pixels[i + 2]];
  }
  // Share of the pixels in the box (default: all) for which pick(r, g, b) holds.
  share(pick, box = { x: 0, y: 0, width: this.width, height: this.height }) {
    let hits = 0, total = 0;
    for (let y = box.y; y < box.y + box.height; ++y) {
      for (let x = box.x; x < box.x + box.width; ++x) {
        const [r, g, b] = this.at(x, y);
        if (pick(r, g, b)) ++hits;
        ++total;
      }
    }
    return total === 0 ? 0 : hits / total;
  }
  // Number of distinct colours (quantised to 4 bits per channel): a drawn scene has many.
  colourCount() {
    const seen = new Set();
    for (let i = 0; i < this.pixels.length; i += 4) {
      seen.add(((this.pixels[i] >> 4) << 8) | ((this.pixels[i + 1] >> 4) << 4) | (this.pixels[i + 2] >> 4));
    }
    return seen.size;
  }
  brightnessAround(x, y, radius) {
    let sum = 0, count = 0;
    for (let dy = -radius; dy <= radius; ++dy) {
      for (let dx = -radius; dx <= radius; ++dx) {
        const px = Math.round(x) + dx, py = Math.round(y) + dy;
        if (px < 0 || py < 0 || px >= this.width || py >= this.height) continue;
        const [r, g, b] = this.at(px, py);
        sum += (r + g + b) / 3;
        ++count;
      }
    }
    return count === 0 ? 0 : sum / count;
  }
}

module.exports = { decode, Picture };
