// The source in the page's address: "#name=TAIL&source=DATA", DATA the source deflated and
// written in base64url. Nothing leaves the page; a link carries the whole source.

// The most source a link may hold, in bytes of the inflated text. Deflate packs a thousand
// bytes into one, so a link of a few hundred kilobytes can hold gigabytes: a link is inflated
// piece by piece and given up as soon as it holds more than this.
export const LARGEST_SHARED_SOURCE = 16 * 1024 * 1024;

// Deflated bytes go into the inflater this many at a time, so that no piece inflates to much
// more than the bound however well it packs.
const DEFLATED_PIECE = 16 * 1024;

async function transform(bytes, stream) {
  const output = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(output).arrayBuffer());
}

function piecesOf(bytes) {
  let offset = 0;
  return new ReadableStream({
    pull(controller) {
      if (offset >= bytes.length) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.subarray(offset, offset + DEFLATED_PIECE));
      offset += DEFLATED_PIECE;
    },
  });
}

function joined(pieces, size) {
  const whole = new Uint8Array(size);
  let offset = 0;
  for (const piece of pieces) {
    whole.set(piece, offset);
    offset += piece.length;
  }
  return whole;
}

// The inflated bytes, or null once they would be more than `limit`. Throws on data that is no
// whole deflate stream.
async function inflateUpTo(bytes, limit) {
  const reader = piecesOf(bytes).pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return joined(pieces, size);
    size += value.length;
    if (size > limit) {
      await reader.cancel().catch(() => {});
      return null;
    }
    pieces.push(value);
  }
}

function toBase64Url(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function fragmentFor(tail, source) {
  const packed = await transform(new TextEncoder().encode(source), new CompressionStream("deflate-raw"));
  return `#${new URLSearchParams({ name: tail, source: toBase64Url(packed) })}`;
}

// What a fragment holds: { kind: "none" } without a source, { kind: "unreadable" } when its
// source cannot be read, { kind: "too large" } when it is longer than LARGEST_SHARED_SOURCE,
// else { kind: "source", tail, source }.
export async function readFragment(fragment) {
  const fields = new URLSearchParams(fragment.replace(/^#/, ""));
  const data = fields.get("source");
  if (data === null) return { kind: "none" };
  let bytes;
  try {
    bytes = await inflateUpTo(fromBase64Url(data), LARGEST_SHARED_SOURCE);
  } catch {
    return { kind: "unreadable" };
  }
  if (bytes === null) return { kind: "too large" };
  return { kind: "source", tail: fields.get("name") ?? "prog", source: new TextDecoder().decode(bytes) };
}
