// The browser's page facet, driven from the page through a small module over
// it (PageProbe.cpp): every call's effect is watched on the page's side.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { available, launch, serve, webBuild } from './harness.mjs';

const skip = available() ? false : 'needs the web build (make web) and chromium';
const here = fileURLToPath(new URL('.', import.meta.url));

describe('the page facet', { skip }, () => {
  let server, browser, context;
  before(async () => {
    server = await serve([webBuild, here.replace(/\/$/, '')]);
    browser = await launch();
    context = await browser.newContext();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function probe(query = '') {
    const page = await context.newPage();
    await page.goto(`${server.url}/probe.html${query}`);
    await page.waitForFunction(() => window.probeReady === true);
    return page;
  }

  it('calls page functions by name with 0 to 10 arguments and reads their answers', async () => {
    const page = await probe();
    const r = await page.evaluate(() => {
      const c = (name, args) => {
        Module.ccall('probe_args_clear', null, [], []);
        for (const a of args) {
          if (typeof a === 'number') Module.ccall('probe_arg_number', null, ['number'], [a]);
          else if (typeof a === 'string') Module.ccall('probe_arg_string', null, ['string'], [a]);
          else Module.ccall('probe_arg_none', null, [], []);
        }
        const kind = Module.ccall('probe_call', 'number', ['string'], [name]);
        const value = kind === 1 ? Module.ccall('probe_answer_number', 'number', [], [])
          : kind === 2 ? Module.ccall('probe_answer_string', 'string', [], []) : null;
        return [kind, value];
      };
      const counts = [];
      for (let n = 0; n <= 10; ++n) counts.push(c('countArgs', Array.from({ length: n }, (_, i) => i + 0.5)));
      return {
        counts,
        seen: window.seen[10],
        joined: c('joinArgs', [1, 'two', null, 'é ü']),
        nothing: c('giveNothing', []),
        thrown: c('fail', []),
        missing: c('noSuchFunction', []),
        script: c('alert(1)', []),
      };
    });
    assert.deepEqual(r.counts, Array.from({ length: 11 }, (_, n) => [1, n]));
    assert.deepEqual(r.seen, [0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5]);
    assert.deepEqual(r.joined, [2, '1|two|undefined|é ü']);
    assert.deepEqual(r.nothing, [0, null]);
    assert.deepEqual(r.thrown, [-1, null]);
    assert.deepEqual(r.missing, [-1, null]);
    // A name is looked up, never run as script text.
    assert.deepEqual(r.script, [-1, null]);
    await page.close();
  });

  it('runs the two fixed scripts', async () => {
    const page = await probe('?x=1');
    const r = await page.evaluate(() => {
      const f = (n) => [Module.ccall('probe_fixed', 'number', ['number'], [n]),
                        Module.ccall('probe_answer_string', 'string', [], [])];
      return { agent: f(0), address: f(1), userAgent: navigator.userAgent, href: location.href };
    });
    assert.deepEqual(r.agent, [2, r.userAgent]);
    assert.deepEqual(r.address, [2, r.href]);
    await page.close();
  });

  it('opens http, https and relative addresses in their targets and refuses the rest', async () => {
    const page = await probe();
    const cases = [
      ['https://example.com/a', '_blank', 1],
      ['HTTP://example.com/b', 'games', 1],
      ['next.html?level=2', '_self', 1],
      ['javascript:alert(1)', '_self', 0],
      ['data:text/html,hi', '_blank', 0],
      ['//elsewhere.example/x', '_blank', 0],
      ['file:///etc/passwd', '_blank', 0],
      [' https://example.com/', '_blank', 0],
    ];
    const answers = await page.evaluate((cs) => cs.map(([a, t]) =>
      Module.ccall('probe_navigate', 'number', ['string', 'string'], [a, t])), cases);
    assert.deepEqual(answers, cases.map((c) => c[2]));
    const opened = await page.evaluate(() => window.opened);
    assert.deepEqual(opened, [
      ['https://example.com/a', '_blank', 'noopener,noreferrer'],
      ['HTTP://example.com/b', 'games', ''],
      ['next.html?level=2', '_self', ''],
    ]);
    await page.close();
  });

  it('tells the page address, the start parameters and the language', async () => {
    const page = await probe('?level=3&name=Ann%20B');
    const r = await page.evaluate(() => ({
      address: Module.ccall('probe_text', 'string', ['number'], [0]),
      language: Module.ccall('probe_text', 'string', ['number'], [1]),
      fromQuery: Module.ccall('probe_text', 'string', ['number'], [2]),
      href: location.href,
      navigatorLanguage: navigator.language,
      given: (window.qdmStartParameters = { mode: 'demo', seed: 7 },
              Module.ccall('probe_text', 'string', ['number'], [2])),
    }));
    assert.equal(r.address, r.href);
    assert.equal(r.language, r.navigatorLanguage);
    assert.equal(r.fromQuery, 'level=3;name=Ann B;');
    // The embedding page's own parameters come first.
    assert.equal(r.given, 'mode=demo;seed=7;');
    await page.close();
  });

  it('carries channel messages between pages of the same origin, by name, operation and domain', async () => {
    const receiver = await probe();
    const sender = await probe();
    const listen = (page, name, op, allowed = []) => page.evaluate(([n, o, a]) => {
      for (const d of a) Module.ccall('probe_allow', null, ['string'], [d]);
      return Module.ccall('probe_listen', 'number', ['string', 'string'], [n, o]);
    }, [name, op, allowed]);
    const send = (page, name, op, text) => page.evaluate(([n, o, t]) =>
      Module.ccall('probe_send', 'number', ['string', 'string', 'string'], [n, o, t]), [name, op, text]);
    const received = async (page) => {
      // BroadcastChannel delivers in a later task.
      await page.waitForTimeout(200);
      return page.evaluate(() => Module.ccall('probe_received', 'string', [], []));
    };

    assert.equal(await send(sender, 'lobby', 'say', 'anyone?'), 0, 'nobody listens yet');
    assert.equal(await listen(receiver, 'lobby', 'say'), 1);
    assert.equal(await listen(sender, 'lobby', 'say'), 0, 'the name is taken');
    assert.equal(await send(sender, 'lobby', 'say', 'hello'), 1);
    assert.equal(await send(sender, 'lobby', 'shout', 'wrong operation'), 1);
    assert.equal(await received(receiver), 'hello;');

    // A channel that admits only another domain refuses this origin's sender.
    assert.equal(await listen(receiver, 'vip', 'say', ['other.example']), 1);
    assert.equal(await send(sender, 'vip', 'say', 'let me in'), 1);
    assert.equal(await received(receiver), 'hello;');
    // And one that lists this origin's host admits it.
    assert.equal(await listen(receiver, 'club', 'say', ['other.example', '127.0.0.1']), 1);
    assert.equal(await send(sender, 'club', 'say', 'member'), 1);
    assert.equal(await received(receiver), 'hello;member;');
    await sender.close();
    await receiver.close();
  });

  it('keeps the store in local storage under encoded names', async () => {
    const page = await probe();
    const r = await page.evaluate(() => {
      const write = (a, e, v) => Module.ccall('probe_store_write', 'number', ['string', 'string', 'string'], [a, e, v]);
      const read = (a, e) => Module.ccall('probe_store_read', 'string', ['string', 'string'], [a, e]);
      localStorage.clear();
      return {
        missing: read('game', 'scores'),
        written: write('game/one', 'hi:scores', 'top=100'),
        other: write('game', 'one/hi:scores', 'not the same'),
        back: read('game/one', 'hi:scores'),
        second: read('game', 'one/hi:scores'),
        keys: Object.keys(localStorage).sort(),
      };
    });
    assert.equal(r.missing, '<none>');
    assert.equal(r.written, 1);
    assert.equal(r.back, 'top=100');
    assert.equal(r.second, 'not the same');
    assert.deepEqual(r.keys, ['qdm-store:game%2Fone:hi%3Ascores', 'qdm-store:game:one%2Fhi%3Ascores']);
    await page.close();
  });
});
