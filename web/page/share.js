// The source in the page's address: "#name=TAIL&source=DATA", DATA the source deflated and
// written in base64url. Nothing leaves the page; a link carries the whole source.

async function transform(bytes, stream) {
  const output = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(output).arrayBuffer());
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

// The tail and source of a fragment; undefined when it holds none, null when it cannot be read.
export async function readFragment(fragment) {
  const fields = new URLSearchParams(fragment.replace(/^#/, ""));
  const data = fields.get("source");
  if (data === null) return undefined;
  try {
    const bytes = await transform(fromBase64Url(data), new DecompressionStream("deflate-raw"));
    return { tail: fields.get("name") ?? "prog", source: new TextDecoder().decode(bytes) };
  } catch {
    return null;
  }
}
