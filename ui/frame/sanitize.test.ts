import { describe, expect, it } from 'vitest';
import { safeHref, sanitizeSceneHtml } from './sanitize';

describe('the scene HTML policy against hostile input', () => {
  it.each([
    ['an event handler on an image', '<img src=x onerror="window.pwned=1">text', 'text'],
    ['a script element, whole', '<p>a</p><script>window.pwned=1</script><p>b</p>', '<p>a</p><p>b</p>'],
    ['a style element, whole', '<style>body{display:none}</style><p>a</p>', '<p>a</p>'],
    ['an event attribute on an allowed element', '<p onclick="x()" onmouseover="y()">a</p>', '<p>a</p>'],
    ['a javascript link', '<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['a javascript link with leading space and case', '<a href="  JaVaScRiPt:alert(1)">x</a>', '<a>x</a>'],
    ['an entity-encoded javascript link', '<a href="java&#x73;cript:alert(1)">x</a>', '<a>x</a>'],
    ['a data link', '<a href="data:text/html,<script>1</script>">x</a>', '<a>x</a>'],
    ['a relative link (no origin of its own)', '<a href="/etc/passwd">x</a>', '<a>x</a>'],
    ['an iframe, whole', '<iframe src="https://evil.example"></iframe><p>a</p>', '<p>a</p>'],
    ['an svg with a handler', '<svg><image href=x onerror=alert(1)></image></svg><p>a</p>', '<p>a</p>'],
    ['a form and inputs give way to their text', '<form action="https://evil"><input value="v">ok</form>', 'ok'],
    ['a remote background in a style', '<p style="background-image:url(https://evil/x.png); text-align:center">a</p>', '<p style="text-align: center">a</p>'],
    ['a style expression', '<p style="color: expression(alert(1))">a</p>', '<p>a</p>'],
    ['an unknown data attribute', '<p data-x="1" id="a">a</p>', '<p>a</p>'],
    ['a table gives way to its cells', '<table><tr><td>cell</td></tr></table>', 'cell'],
  ])('%s', (_name, input, output) => {
    expect(sanitizeSceneHtml(input)).toBe(output);
  });

  it('keeps what a scene is made of: headings, script classes, story tags, the hidden marker, web and mail links', () => {
    const scene =
      '<span data-beat-id="0b5c" style="display: none"></span><h1>One</h1><p class="s-slug">INT. HALL</p>' +
      '<p>She <span class="beat-marker bm-sq" data-bm-type="sq" data-bm-id="sq-1" data-bm-label="Who?" data-bm-color="#f59e0b" data-bm-iid="bm-1-ab">ran</span>.</p>' +
      '<p><a href="https://example.org/a">w</a> <a href="mailto:a@b.org">m</a></p>';
    const out = sanitizeSceneHtml(scene);
    expect(out).toContain('<span data-beat-id="0b5c" style="display: none"></span>');
    expect(out).toContain('<p class="s-slug">INT. HALL</p>');
    expect(out).toContain('data-bm-type="sq" data-bm-id="sq-1" data-bm-label="Who?" data-bm-color="#f59e0b" data-bm-iid="bm-1-ab"');
    expect(out).toContain('href="https://example.org/a"');
    expect(out).toContain('href="mailto:a@b.org"');
  });
});

describe('pasted HTML', () => {
  it.each([
    ['the beat marker and story-tag attributes are stripped', '<span data-beat-id="x" data-bm-id="sq-1" data-bm-type="sq">w</span>', '<span>w</span>'],
    ['classes go', '<p class="s-slug MsoNormal">a</p>', '<p>a</p>'],
    ['bold, italic, underline and alignment stay', '<p style="font-weight:700;font-style:italic;text-decoration:underline;text-align:right;margin:9px">a</p>', '<p style="font-weight: bold; font-style: italic; text-decoration: underline; text-align: right">a</p>'],
    ['a weight under 600 is not bold', '<span style="font-weight:500">a</span>', '<span>a</span>'],
    ['white on black becomes dark text without its background', '<span style="color:#ffffff;background:#000">a</span>', '<span style="color: #1e293b">a</span>'],
    ['an rgb pale colour too', '<span style="color: rgb(230, 230, 230)">a</span>', '<span style="color: #1e293b">a</span>'],
    ['the image that runs a handler runs nothing', '<img src=x onerror="window.pwned=1">', ''],
  ])('%s', (_name, input, output) => {
    expect(sanitizeSceneHtml(input, 'paste')).toBe(output);
  });

  it('leaves the stored policy as it was after a paste', () => {
    sanitizeSceneHtml('<p class="a">x</p>', 'paste');
    expect(sanitizeSceneHtml('<p class="s-dial">x</p>')).toBe('<p class="s-dial">x</p>');
  });
});

describe('link targets', () => {
  it.each([
    ['https://a.org/x?y=1', 'https://a.org/x?y=1'],
    ['HTTP://A.ORG', 'http://a.org/'],
    ['mailto:me@a.org', 'mailto:me@a.org'],
    ['file:///etc/passwd', null],
    ['vbscript:x', null],
    ['app://main/planner', null],
    ['not a url', null],
  ])('%s -> %s', (href, kept) => {
    expect(safeHref(href)).toBe(kept);
  });
});
