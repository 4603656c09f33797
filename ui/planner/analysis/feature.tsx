// Text analysis as a planner feature: the Word Count panel (with its toolbar
// button and menu command) and the pacing waveform drawn under the board.
import type { Feature } from '../feature';
import { SideDock } from '../arcs/SideDock';
import { installAnalysis, WORD_COUNT_PANEL } from './install';
import { WaveformPanel } from './WaveformPanel';
import { WordCountPanel } from './WordCountPanel';
import { WC_TEXT } from './texts';
import './analysis.css';

function WordCountIcon() {
  return (
    <svg className="vl-icon vl-icon--word-count" viewBox="0 0 16 16" width={14} height={14} aria-hidden="true" focusable="false">
      <path d="M3 13V8M6.5 13V4M10 13V7M13.5 13V2.5" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" />
    </svg>
  );
}

const analysis: Feature = {
  id: 'analysis',
  install(ctx) {
    const services = installAnalysis(ctx.store);
    return {
      layer: () => <WaveformPanel store={ctx.store} />,
      panels: [
        {
          id: WORD_COUNT_PANEL,
          View: () => (
            <SideDock id={WORD_COUNT_PANEL}>
              <WordCountPanel store={ctx.store} />
            </SideDock>
          ),
          button: { label: WC_TEXT.title, title: WC_TEXT.title, Icon: WordCountIcon, action: 'view-wc' },
        },
      ],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default analysis;
